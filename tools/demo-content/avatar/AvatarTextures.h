#pragma once
// The pictures of the twenty texture slots: which painter draws a slot, at
// what size, and the PNG file it becomes.
#include <string>

#include "tools/demo-content/avatar/AvatarPaths.h"

namespace demoavatar {

// Square size in pixels (a power of two, so the GL can build mipmaps).
int textureSize(int slot);

// Paints slot `slot` for the look (only the keys of that slot's template
// count) and writes it as a PNG; false with a message when it cannot.
bool writeTexture(const std::string& file, int slot, const Look& look, std::string& error);

}  // namespace demoavatar
