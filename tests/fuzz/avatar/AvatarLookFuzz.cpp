// Arbitrary bytes as a page's look query ("key=value&..."), as a path
// template and as a part URL. Invariants checked: every number in the look
// is a part number; every requested path is safe, below "mesh2d/", requested
// once in template order and mapped to a flat cache name; asking again for
// the same look requests nothing; a template expands only to a safe path;
// a cache name is one plain file name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "avatar/DiskCache.h"
#include "avatar/Look.h"
#include "avatar/PartNumbers.h"
#include "avatar/PartRequests.h"
#include "avatar/PathTemplate.h"
#include "platform/Log.h"

namespace {

const std::string kBase = avatar::applicationBase("127.0.0.1:8080");

// The bridge's split: at "&", then at "="; the key is the first piece and the
// value the last.
avatar::Query queryOf(std::string_view text) {
    avatar::Query query;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t amp = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, amp - start);
        const std::size_t first = pair.find('='), last = pair.rfind('=');
        if (first == std::string_view::npos) query[std::string(pair)] = std::string(pair);
        else query[std::string(pair.substr(0, first))] = std::string(pair.substr(last + 1));
        start = amp + 1;
    }
    return query;
}

void checkCacheName(std::string_view url) {
    const std::optional<std::string> name = avatar::cacheFileName(url, kBase);
    if (name && (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos ||
                 name->size() > 255))
        std::abort();
}

void checkLook(const avatar::Look& look) {
    for (const auto& [key, value] : look) {
        if (value < 0 || value > avatar::kMaxPartNumber) std::abort();
    }
    if (look.size() != avatar::initialLook().size()) std::abort();
}

void checkRequests(const avatar::Look& look) {
    const avatar::PartChange change = avatar::changeParts({}, look, kBase);
    int previous = -1;
    for (const avatar::PartRequest& r : change.requests) {
        if (r.number <= previous || !avatar::isSafeRelativePath(r.path) || r.path.rfind("mesh2d/", 0) != 0 ||
            r.url != avatar::partUrl(kBase, r.path) || !avatar::cacheFileName(r.url, kBase))
            std::abort();
        previous = r.number;
    }
    if (!avatar::changeParts(change.requested, look, kBase).requests.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::setLogSink([](std::string_view) {});
        return true;
    }();
    static_cast<void>(quiet);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    avatar::Look look = avatar::initialLook();
    avatar::MoveFlags flags = avatar::initialMoveFlags();
    avatar::applyLookQuery(queryOf(text), look, flags);
    if (flags.size() != avatar::initialMoveFlags().size()) std::abort();
    checkLook(look);
    checkRequests(look);

    const avatar::ExpandedPath expanded = avatar::expandTemplate(text, look);
    if (expanded.outcome == avatar::Expansion::Path && !avatar::isSafeRelativePath(expanded.path)) std::abort();
    if (expanded.outcome != avatar::Expansion::Path && !expanded.path.empty()) std::abort();
    checkCacheName(text);
    return 0;
}
