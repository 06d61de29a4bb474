#include "avatar/DiskCache.h"

#include <algorithm>

#include "avatar/PathTemplate.h"
#include "foundation/Directories.h"
#include "foundation/Strings.h"
#include "platform/Log.h"

namespace avatar {
namespace {

// The longest file name the usual file systems take.
constexpr std::size_t kMaxNameLength = 255;

}  // namespace

std::string cacheDirectory() {
    const std::string caches = RK::cachesPath();
    return caches.empty() ? caches : caches + "/mesh2d/resource";
}

std::optional<std::string> cacheFileName(std::string_view url, std::string_view applicationBase) {
    // The part URLs carry "/img/" before "mesh2d/"; a prefix without it
    // would match none of them and the cache would never hold a part.
    const std::string prefix = std::string(applicationBase).append("/img/mesh2d/");
    if (applicationBase.empty() || url.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view rest = url.substr(prefix.size());
    if (!isSafeRelativePath(rest) || rest.size() > kMaxNameLength) {
        platform::log("avatar: no cache file for \"%.*s\": its path is no plain file name below the cache",
                      static_cast<int>(std::min<std::size_t>(url.size(), 200)), url.data());
        return std::nullopt;
    }
    std::string name(rest);
    RK::replaceAll(name, "/", "_");
    return name;
}

}  // namespace avatar
