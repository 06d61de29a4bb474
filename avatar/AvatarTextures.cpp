/*
 * Keeps one GL texture name per slot, with 0 meaning empty, and a 1x1 transparent texture made at
 * construction. load checks the slot, empties it, checks the size declared in a PNG header,
 * decodes the data, checks the decoded size again and uploads the picture; any failure leaves the
 * slot at 0. boundTextureOf puts the transparent texture in place of an empty slot, and bindAll
 * hands every slot to the model that way.
 */
#include "avatar/AvatarTextures.h"

#include <GLES/gl.h>

#include <algorithm>
#include <vector>

#include "mesh2d/Mesh2DModelIPhone.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCodec.h"

namespace avatar {
namespace {

bool inRange(int slot) { return slot >= 0 && slot < kTextureSlots; }

int maxTextureSide() {
    GLint glMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMax);
    // The GL's limit is queried on each call, and the smaller of the two limits wins. A limit of 0
    // or less falls back to 4096. For example, a GL limit of 2048 gives 2048, and 8192 gives 4096.
    return glMax > 0 ? std::min(glMax, kMaxTextureSide) : kMaxTextureSide;
}

// The size a PNG header declares, read before decoding so that a huge
// picture is refused without being inflated. Zero for other data.
std::pair<std::uint32_t, std::uint32_t> pngHeaderSize(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // At least 24 bytes are needed: the 8-byte signature, then the IHDR chunk's length and type,
    // then its big-endian width and height at offsets 16 and 20. Data that is not PNG yields 0x0,
    // which passes tooLarge, so other formats are only checked after decoding.
    if (data == nullptr || size < 24 || !std::equal(kSignature, kSignature + 8, data)) return {0, 0};
    auto be32 = [data](std::size_t at) {
        return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) |
               (std::uint32_t(data[at + 2]) << 8) | std::uint32_t(data[at + 3]);
    };
    return {be32(16), be32(20)};
}

// Both sides are widened to 64 bits, so a negative int size converts to a huge value and is
// refused.
bool tooLarge(std::uint64_t width, std::uint64_t height) {
    const auto limit = static_cast<std::uint64_t>(maxTextureSide());
    return width > limit || height > limit;
}

}  // namespace

unsigned loadTextureFromImage(const platform::ui::Image& image) {
    const std::vector<std::uint8_t> pixels = image.premultipliedPixels();
    // Stale errors are drained first, so an error left by an earlier call is not blamed on this
    // upload.
    while (glGetError() != GL_NO_ERROR) {
    }  // only this upload's error counts below
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Mipmap generation is turned on before the level 0 upload, so that upload builds the mip
    // chain that the minification filter samples. The new texture is left bound.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        platform::log("avatar: the GL refused a %dx%d texture", image.width(), image.height());
        return 0;
    }
    return name;
}

AvatarTextures::AvatarTextures() {
    // Four zero bytes make one fully transparent pixel. If the image or the upload fails,
    // transparent_ stays 0, and empty layers are then bound to 0.
    const auto clear = platform::ui::Image::fromPixels(1, 1, std::vector<std::uint8_t>(4, 0));
    if (clear) transparent_ = loadTextureFromImage(*clear);
}

AvatarTextures::~AvatarTextures() {
    for (int slot = 0; slot < kTextureSlots; ++slot) clear(slot);
    if (transparent_ != 0) glDeleteTextures(1, &transparent_);
}

bool AvatarTextures::load(int slot, const std::uint8_t* data, std::size_t size) {
    if (!inRange(slot)) {
        platform::log("avatar: no texture slot %d", slot);
        return false;
    }
    // The slot is emptied first, so every refusal below leaves it empty rather than holding the
    // old texture.
    clear(slot);
    const auto [declaredWidth, declaredHeight] = pngHeaderSize(data, size);
    if (tooLarge(declaredWidth, declaredHeight)) {
        platform::log("avatar: the picture for slot %d is too large (%ux%u); the slot stays empty", slot,
                      declaredWidth, declaredHeight);
        return false;
    }
    const platform::ui::ImagePtr image = platform::ui::decodeImage(data, size);
    if (!image) {
        platform::log("avatar: the data for slot %d is not a picture; the slot stays empty", slot);
        return false;
    }
    // This check catches formats the header check cannot read, and PNG files whose header did not
    // match the decoded size.
    if (tooLarge(image->width(), image->height())) {
        platform::log("avatar: the picture for slot %d is too large (%dx%d); the slot stays empty", slot,
                      image->width(), image->height());
        return false;
    }
    // A refused upload stores 0, so the slot stays empty and false is returned.
    names_[slot] = loadTextureFromImage(*image);
    return names_[slot] != 0;
}

void AvatarTextures::clear(int slot) {
    // Returning early on an empty slot makes clearing twice harmless and stops texture name 0 from
    // being deleted.
    if (!inRange(slot) || names_[slot] == 0) return;
    glDeleteTextures(1, &names_[slot]);
    names_[slot] = 0;
}

unsigned AvatarTextures::textureOf(int slot) const { return inRange(slot) ? names_[slot] : 0; }

unsigned AvatarTextures::boundTextureOf(int slot) const {
    const unsigned own = textureOf(slot);
    return own != 0 ? own : transparent_;
}

void AvatarTextures::bindAll(mesh2d::Mesh2DModelIPhone& model) const {
    for (int slot = 0; slot < kTextureSlots; ++slot) model.setTexture(slot, boundTextureOf(slot));
}

}  // namespace avatar
