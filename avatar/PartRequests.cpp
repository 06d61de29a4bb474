/*
 * Builds part URLs from the host and works out which templates need fetching for a look.
 */
#include "avatar/PartRequests.h"

#include "avatar/PartTables.h"
#include "avatar/PathTemplate.h"

namespace avatar {

std::string applicationBase(std::string_view host) {
    return std::string("http://").append(host);
}

std::string partUrl(std::string_view applicationBase, std::string_view path) {
    return std::string(applicationBase).append("/img/").append(path);
}

PartChange changeParts(const RequestedPaths& requested, const Look& look, std::string_view applicationBase) {
    // The result starts from a copy of what was requested so far, so the caller's map is
    // unchanged.
    PartChange change{{}, requested};
    for (const PartTemplate& entry : partTemplates()) {
        ExpandedPath expanded = expandTemplate(entry.path, look);
        // Any outcome other than a path, such as an absent part, requests nothing and leaves the
        // earlier entry for that number in place.
        if (expanded.outcome != Expansion::Path) continue;
        const auto known = change.requested.find(entry.number);
        // Example: hair 5 requested before and still 5 gives no request; changing it to 6 requests
        // the new path and records it.
        if (known != change.requested.end() && known->second == expanded.path) continue;
        change.requested[entry.number] = expanded.path;
        std::string url = partUrl(applicationBase, expanded.path);
        change.requests.push_back({entry.number, std::move(expanded.path), std::move(url)});
    }
    return change;
}

}  // namespace avatar
