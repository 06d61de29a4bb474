/*
 * Renders one avatar texture slot into a square ARGB image with cairo and saves it as a PNG. The
 * slot number picks both the image size and the painter from the paint namespace, and the painter
 * reads its part numbers from the look by key. writeTexture creates the surface, has paintSlot
 * draw on it, checks the context status, and writes the PNG only when painting and drawing both
 * succeeded.
 */
#include "tools/demo-content/avatar/AvatarTextures.h"

#include <cairo.h>

#include "tools/demo-content/avatar/AvatarPaint.h"

namespace demoavatar {
namespace {

// A key missing from the look counts as part 0, so a painter always gets a number.
int value(const Look& look, const char* key) {
    const auto it = look.find(key);
    return it == look.end() ? 0 : it->second;
}

// Slots 12, 13, 17 and 18 call the accessory painters of slots 2 to 5 again, in reverse order,
// with the last argument true. Any slot outside 0 to 19 paints nothing and returns false.
bool paintSlot(cairo_t* cr, int size, int slot, const Look& look) {
    using namespace paint;
    switch (slot) {
        case 0: paintTrophy(cr, size, value(look, "Trophy")); return true;
        case 1: paintFront(cr, size, value(look, "Front")); return true;
        case 2: paintBodyAcc(cr, size, value(look, "BodyAcc1"), false); return true;
        case 3: paintBodyAcc(cr, size, value(look, "BodyAcc2"), false); return true;
        case 4: paintHairAcc(cr, size, value(look, "HairAcc1"), false); return true;
        case 5: paintHairAcc(cr, size, value(look, "HairAcc2"), false); return true;
        case 6: paintHairFront(cr, size, look); return true;
        case 7: paintFaceAcc(cr, size, value(look, "FaceAcc1")); return true;
        case 8: paintFaceAcc(cr, size, value(look, "FaceAcc2")); return true;
        case 9: paintFace(cr, size, look); return true;
        case 10: paintBody(cr, size, look); return true;
        case 11: paintHairBack(cr, size, look); return true;
        case 12: paintHairAcc(cr, size, value(look, "HairAcc2"), true); return true;
        case 13: paintHairAcc(cr, size, value(look, "HairAcc1"), true); return true;
        case 14: paintBodyBack(cr, size, value(look, "Body")); return true;
        case 15: paintBackAcc(cr, size, value(look, "BackAcc1")); return true;
        case 16: paintBackAcc(cr, size, value(look, "BackAcc2")); return true;
        case 17: paintBodyAcc(cr, size, value(look, "BodyAcc2"), true); return true;
        case 18: paintBodyAcc(cr, size, value(look, "BodyAcc1"), true); return true;
        case 19: paintBackground(cr, size, value(look, "Background")); return true;
        default: return false;
    }
}

}  // namespace

// Slots 6, 9, 10, 11 and 19 get 512 pixels and every other number gets 256, unknown slots
// included, so writeTexture still has a size to allocate before paintSlot rejects them.
int textureSize(int slot) {
    switch (slot) {
        case 6: case 9: case 10: case 11: case 19: return 512;
        default: return 256;
    }
}

bool writeTexture(const std::string& file, int slot, const Look& look, std::string& error) {
    const int size = textureSize(slot);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const bool painted = paintSlot(cr, size, slot, look);
    // The context is checked before it is destroyed, because cairo reports drawing errors on the
    // context.
    const bool drawn = painted && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool written = drawn && cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // For slot 25, paintSlot returns false and the message is "no picture for slot 25". A drawing
    // error or a failed PNG write both produce "cannot write FILE".
    if (!written) error = painted ? "cannot write " + file : "no picture for slot " + std::to_string(slot);
    return written;
}

}  // namespace demoavatar
