#pragma once
// The avatar's twenty texture layers as GL textures, and the one transparent
// texture that stands in for every empty layer. Every method expects the
// renderer's GL context to be current; the owner destroys this while it is.
#include <array>
#include <cstddef>
#include <cstdint>

#include "avatar/PartTables.h"

namespace mesh2d {
class Mesh2DModelIPhone;
}

namespace platform::ui {
class Image;
}

namespace avatar {

// Larger pictures are refused before they are decoded: no layer of the
// avatar needs more, and a hostile file must not make us allocate gigabytes.
inline constexpr int kMaxTextureSide = 4096;

class AvatarTextures {
public:
    AvatarTextures();
    ~AvatarTextures();
    AvatarTextures(const AvatarTextures&) = delete;
    AvatarTextures& operator=(const AvatarTextures&) = delete;

    // Decodes a picture file (PNG, JPEG ...) into the slot, replacing its
    // texture. Data that is not a picture, or a picture larger than
    // kMaxTextureSide or the GL's limit, is logged and leaves the slot empty.
    bool load(int slot, const std::uint8_t* data, std::size_t size);
    // Empties the slot (a file that could not be fetched).
    void clear(int slot);

    // The slot's own texture, 0 when empty or out of range.
    unsigned textureOf(int slot) const;
    // What the model draws the slot with: its texture or the transparent one.
    unsigned boundTextureOf(int slot) const;
    // Binds every slot to the model, empty ones to the transparent texture:
    // the runtime draws a mesh without a texture as an opaque white quad.
    void bindAll(mesh2d::Mesh2DModelIPhone& model) const;

private:
    std::array<unsigned, kTextureSlots> names_{};
    unsigned transparent_ = 0;
};

// A new mipmapped GL texture of the picture, premultiplied; 0 when the GL
// refuses it.
unsigned loadTextureFromImage(const platform::ui::Image& image);

}  // namespace avatar
