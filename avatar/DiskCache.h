#pragma once
// Names in the avatar's disk cache: one flat directory under the app's
// caches, each part file named by its path below the application's
// "/img/mesh2d/" with every "/" turned into "_" ("hair/front/5_f.png" is
// "hair_front_5_f.png").
#include <optional>
#include <string>
#include <string_view>

namespace avatar {

// <caches>/mesh2d/resource, without a trailing "/"; empty without a backend.
std::string cacheDirectory();

// The cache file name of a part URL; null for a URL outside the
// application's "/img/mesh2d/" (it is always fetched) and for one whose path
// could name something other than a file of the directory (logged).
std::optional<std::string> cacheFileName(std::string_view url, std::string_view applicationBase);

}  // namespace avatar
