#pragma once
// Which files a look needs fetched. Every template is expanded against the
// look; a part that is absent (0) is not requested and keeps whatever was
// loaded for it; a part whose path equals the one last requested for its
// number is already there. What is left is requested, in template order.
// Names kept from the phone client: see docs/GLOSSARY.md.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/Look.h"

namespace avatar {

struct PartRequest {
    int number;        // the template's number (texture slot, model, motion index)
    std::string path;  // the expanded template
    std::string url;   // applicationBase + "/img/" + path

    bool operator==(const PartRequest&) const = default;
};

// The path last requested for each template number. It only grows, except
// that a load which timed out empties it, so that the next change asks for
// every present part again.
using RequestedPaths = std::map<int, std::string>;

struct PartChange {
    std::vector<PartRequest> requests;
    RequestedPaths requested;  // the paths above, with this change's requests
};

// "http://" + the application host.
std::string applicationBase(std::string_view host);
// applicationBase + "/img/" + path.
std::string partUrl(std::string_view applicationBase, std::string_view path);

// The requests that take the view from what was requested so far to the
// look. Templates that refuse to expand are logged and skipped.
PartChange changeParts(const RequestedPaths& requested, const Look& look, std::string_view applicationBase);

}  // namespace avatar
