// The body atlas (slot 10, by skin and outfit), the back of the outfit and
// the body accessories.
#include <cmath>

#include "tools/demo-content/avatar/AvatarPaint.h"
#include "tools/demo-content/avatar/AvatarPalette.h"

namespace demoavatar::paint {
namespace {

// Drawn in board units inside kTorso: a bodice 116 wide at y 488 flares to a hem from 222 to 418
// at y 800, with two white stripes just above the hem.
void paintDress(cairo_t* cr, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 262, 488);
    cairo_line_to(cr, 378, 488);
    cairo_curve_to(cr, 392, 540, 372, 600, 370, 640);
    cairo_line_to(cr, 418, 800);
    cairo_line_to(cr, 222, 800);
    cairo_line_to(cr, 270, 640);
    cairo_curve_to(cr, 268, 600, 248, 540, 262, 488);
    cairo_close_path(cr);
    fillAndEdge(cr, c, darker(c, 0.4), 3);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 7);
    for (double y : {770.0, 786.0}) {
        cairo_move_to(cr, 232, y);
        cairo_line_to(cr, 408, y);
        cairo_stroke(cr);
    }
    // A white sailor collar.
    cairo_move_to(cr, 278, 486);
    cairo_line_to(cr, 320, 540);
    cairo_line_to(cr, 362, 486);
    cairo_line_to(cr, 340, 486);
    cairo_line_to(cr, 320, 512);
    cairo_line_to(cr, 300, 486);
    cairo_close_path(cr);
    fillAndEdge(cr, kWhite, darker(c, 0.4), 2);
    fillEllipse(cr, 320, 548, 10, 8, {0.9, 0.2, 0.3});
}

void paintHoodie(cairo_t* cr, Rgb c) {
    const Rgb navy{0.16, 0.2, 0.42};
    // The navy lower garment is drawn first so the hoodie drawn next covers its top edge.
    roundedRect(cr, 262, 682, 378, 760, 10);
    fillAndEdge(cr, navy, darker(navy, 0.4), 3);
    cairo_move_to(cr, 320, 712);
    cairo_line_to(cr, 320, 760);
    cairo_set_line_width(cr, 3);
    setColour(cr, darker(navy, 0.5));
    cairo_stroke(cr);
    roundedRect(cr, 252, 486, 388, 702, 26);
    fillAndEdge(cr, c, darker(c, 0.4), 3);
    // A pocket in a slightly darker shade; the two white lines drawn after it are the drawstrings.
    roundedRect(cr, 280, 620, 360, 676, 12);
    fillAndEdge(cr, darker(c, 0.12), darker(c, 0.4), 2);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 4);
    for (double x : {306.0, 334.0}) {
        cairo_move_to(cr, x, 500);
        cairo_line_to(cr, x, 560);
        cairo_stroke(cr);
    }
}

void paintTorso(cairo_t* cr, int size, const Look& look) {
    const Rgb skin = skinColour(look.at("Skin"));
    const int body = look.at("Body");
    // Sets up drawing in kTorso's board coordinates into the atlas torso region. The closing
    // cairo_restore pairs with it, so nothing may return between the two.
    beginRegion(cr, size, atlas::kBodyTorso, design::kTorso);
    // Neck, legs and shoes under the outfit.
    roundedRect(cr, 298, 440, 342, 510, 8);
    fillAndEdge(cr, skin, darker(skin, 0.3), 2);
    // Legs start at x 272 and 334, each 34 wide, and each has a shoe overlapping its foot.
    for (double x : {272.0, 334.0}) {
        roundedRect(cr, x, 740, x + 34, 884, 10);
        fillAndEdge(cr, skin, darker(skin, 0.3), 2);
        roundedRect(cr, x - 6, 860, x + 40, 898, 12);
        fillAndEdge(cr, {0.55, 0.2, 0.3}, kInk, 2);
    }
    // Outfit 2 is the hoodie; every other number gets the dress.
    if (body == 2) paintHoodie(cr, outfitColour(body)); else paintDress(cr, outfitColour(body));
    cairo_restore(cr);
}

void paintArm(cairo_t* cr, int size, const Look& look) {
    const Rgb skin = skinColour(look.at("Skin"));
    const Rgb c = outfitColour(look.at("Body"));
    const Rect a = design::kArm;
    // Painted in the arm deformer's own space, shoulder at (0, 0), so the model's mirrored left
    // arm reuses this picture.
    beginRegion(cr, size, atlas::kBodyArm, a);
    roundedRect(cr, -14, 40, 14, 178, 12);
    fillAndEdge(cr, skin, darker(skin, 0.3), 2);
    fillEllipse(cr, 0, 180, 17, 14, skin);
    // The sleeve covers the top of the arm, down to y 140 for the hoodie and to 70 for the dress.
    roundedRect(cr, a.x0 + 2, a.y0 + 2, a.x1 - 2, look.at("Body") == 2 ? 140 : 70, 16);
    fillAndEdge(cr, c, darker(c, 0.4), 3);
    cairo_restore(cr);
}

}  // namespace

void paintBody(cairo_t* cr, int size, const Look& look) {
    // Both pieces go on one surface, into separate regions of the body atlas.
    paintTorso(cr, size, look);
    paintArm(cr, size, look);
}

void paintBodyBack(cairo_t* cr, int size, int body) {
    // The whole back layer is drawn in the outfit colour darkened by 0.3.
    const Rgb c = darker(outfitColour(body), 0.3);
    beginRegion(cr, size, kWhole, design::kBodyBack);
    if (body == 2) {
        // The hood, behind the shoulders.
        ellipsePath(cr, 320, 492, 104, 48);
        fillAndEdge(cr, c, darker(c, 0.4), 3);
    } else {
        // The back of the skirt and a big bow at the waist.
        cairo_move_to(cr, 268, 640);
        cairo_line_to(cr, 372, 640);
        cairo_line_to(cr, 436, 808);
        cairo_line_to(cr, 204, 808);
        cairo_close_path(cr);
        fillAndEdge(cr, c, darker(c, 0.4), 3);
        // Two bow wings, mirrored about x = 320 by `side`.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, 320, 640);
            cairo_line_to(cr, 320 + side * 130, 590);
            cairo_line_to(cr, 320 + side * 120, 690);
            cairo_close_path(cr);
            fillAndEdge(cr, kWhite, {0.6, 0.6, 0.7}, 3);
        }
    }
    cairo_restore(cr);
}

void paintBodyAcc(cairo_t* cr, int size, int item, bool back) {
    beginRegion(cr, size, kWhole, design::kBodyAcc);
    const Rgb strap{0.45, 0.25, 0.12};
    // Item 2 is the corsage; any other item number gets the satchel.
    if (item == 2) {
        // A flower corsage on the chest; behind it only its pin shows.
        if (back) {
            roundedRect(cr, 262, 548, 292, 556, 3);
            fillAndEdge(cr, kSilver, kInk, 1.5);
        } else {
            for (int k = 0; k < 5; ++k) {
                // Five petals 72 degrees apart on a radius of 13 around (276, 552).
                const double a = k * 2 * M_PI / 5;
                fillEllipse(cr, 276 + 13 * std::cos(a), 552 + 13 * std::sin(a), 10, 10, {1.0, 0.42, 0.62});
            }
            fillEllipse(cr, 276, 552, 7, 7, kGold);
        }
    } else {
        // A satchel: the strap crosses the body to a bag at the hip.
        cairo_set_line_width(cr, 10);
        setColour(cr, back ? darker(strap, 0.3) : strap);
        cairo_move_to(cr, 266, 494);
        // Behind the body the strap runs down to the other side, to (230, 660), and no bag is
        // drawn.
        cairo_line_to(cr, back ? 230 : 372, back ? 660 : 690);
        cairo_stroke(cr);
        if (!back) {
            roundedRect(cr, 344, 676, 420, 740, 10);
            fillAndEdge(cr, {0.72, 0.42, 0.2}, darker(strap, 0.3), 3);
            roundedRect(cr, 344, 676, 420, 704, 10);
            fillAndEdge(cr, {0.6, 0.34, 0.16}, darker(strap, 0.3), 2);
        }
    }
    cairo_restore(cr);
}

}  // namespace demoavatar::paint
