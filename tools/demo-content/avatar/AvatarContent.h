#pragma once
// The demo avatar's files, laid out below the application host's image
// directory the way the avatar view's path templates expand:
//   mesh2d/<layer>/...png        every picture every look can ask for
//   mesh2d/moc/000P_G_H.moc      pose P, group G, height H (1 or 2 each)
//   mesh2d/mtn/000P/000P_motion.json and its motion files beside it
// Every key of the look has the numbers 1 and 2; 0 means "none".
#include <functional>
#include <string>
#include <vector>

#include "tools/demo-content/avatar/AvatarPaths.h"

namespace demoavatar {

// The numbers the catalogue has for a part key (empty for an unknown key).
std::vector<int> catalogueNumbers(const std::string& key);

// Calls `visit` with (template number, path, look) for every path a
// template gives over the catalogue.
void forEachCataloguePath(const std::function<void(int, const std::string&, const Look&)>& visit);

// Replaces `imgDir`/mesh2d with the whole catalogue; false (with a message
// on standard error) on the first failure.
bool writeAvatarContent(const std::string& imgDir);

}  // namespace demoavatar
