// The face atlas (slot 9, by group, skin and face) and the two hair layers.
#include <cmath>

#include "tools/demo-content/avatar/AvatarPaint.h"
#include "tools/demo-content/avatar/AvatarPalette.h"

namespace demoavatar::paint {
namespace {

// Leaves the face shape as the current path without painting it, in board units; the caller fills
// and strokes it. cairo_new_path first drops anything still pending. Group 2 gets a Bézier outline
// whose chin comes to a point at (320, 486). Every other group value gets an ellipse 280 wide and
// 284 tall, centred at (320, 336).
void faceOutline(cairo_t* cr, int group) {
    cairo_new_path(cr);
    if (group == 2) {
        // A softer, pointed chin.
        cairo_move_to(cr, 182, 330);
        cairo_curve_to(cr, 182, 220, 250, 196, 320, 196);
        cairo_curve_to(cr, 390, 196, 458, 220, 458, 330);
        cairo_curve_to(cr, 458, 410, 380, 478, 320, 486);
        cairo_curve_to(cr, 260, 478, 182, 410, 182, 330);
        cairo_close_path(cr);
    } else {
        ellipsePath(cr, 320, 336, 140, 142);
    }
}

// Paints the head picture into the atlas's head region using the head board. The ears go down
// first, so the face fill drawn next covers their inner halves: ears centred at x 180 and 460 sit
// right on the ellipse's edges, 320 ± 140.
void paintHead(cairo_t* cr, int size, const Look& look) {
    const int group = look.at("Group"), face = look.at("Face");
    const Rgb skin = skinColour(look.at("Skin"));
    // beginRegion saves cairo's state, and the cairo_restore at the end balances it. Because of
    // that pairing, the colour, line width, clip and mapping set here do not leak into the next
    // picture.
    beginRegion(cr, size, atlas::kFaceHead, design::kHead);
    fillEllipse(cr, 180, 352, 18, 26, darker(skin, 0.08));
    fillEllipse(cr, 460, 352, 18, 26, darker(skin, 0.08));
    faceOutline(cr, group);
    fillAndEdge(cr, skin, darker(skin, 0.3), 3);
    // Brows: soft arcs for the first face, straight and eager for the second.
    setColour(cr, darker(hairColour(1), 0.1));
    cairo_set_line_width(cr, 5);
    const Rect r = design::eyeRight(group), l = design::eyeLeft(group);
    // One brow per eye, 12 board units above the eye's top edge. Face 2 gets a straight line
    // rising 2 units across the eye. Every other face gets an arch whose ends sit 6 units below
    // that line and whose control points lift it 6 units above.
    for (const Rect& eye : {r, l}) {
        const double y = eye.y0 - 12;
        cairo_move_to(cr, eye.x0 + 4, y + (face == 2 ? 2 : 6));
        if (face == 2) {
            cairo_line_to(cr, eye.x1 - 4, y);
        } else {
            cairo_curve_to(cr, eye.x0 + 20, y - 6, eye.x1 - 20, y - 6, eye.x1 - 4, y + 6);
        }
        cairo_stroke(cr);
    }
    // The nose is one short stroke, 4 by 6 units; the round cap set by beginRegion makes it read
    // as a small tick.
    setColour(cr, darker(skin, 0.25));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 318, 396);
    cairo_line_to(cr, 322, 402);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Only the right eye is painted, and its board is that eye's own rectangle for the group. The
// white is inset 4 units sideways and 6 vertically, and sits 2 units below centre. The iris, pupil
// and catch-light are then stacked on it in that order, each painted over the last.
void paintEye(cairo_t* cr, int size, const Look& look) {
    const int group = look.at("Group");
    const Rect e = design::eyeRight(group);
    beginRegion(cr, size, atlas::kFaceEye, e);
    const double cx = (e.x0 + e.x1) / 2, cy = (e.y0 + e.y1) / 2 + 2;
    const double rx = e.width() / 2 - 4, ry = e.height() / 2 - 6;
    ellipsePath(cr, cx, cy, rx, ry);
    fillAndEdge(cr, kWhite, kInk, 2);
    const Rgb iris = irisColour(look.at("Face"));
    // Iris and pupil sit 3 units right of the white's centre. The catch-light goes up and to the
    // left, at (cx − 6, cy − 8), so it lands on the dark part.
    fillEllipse(cr, cx + 3, cy + 3, rx * 0.62, ry * 0.8, iris);
    fillEllipse(cr, cx + 3, cy + 6, rx * 0.3, ry * 0.42, darker(iris, 0.6));
    fillEllipse(cr, cx - 6, cy - 8, rx * 0.2, ry * 0.2, kWhite);
    // The upper lash line; the second group's droops at the outer corner.
    setColour(cr, kInk);
    // The lash line starts at the left edge, 6 units below centre for group 2 and 2 units above it
    // otherwise. It always ends 4 units above centre at the right edge, so only group 2's line
    // slopes down toward its left end.
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, e.x0 + 2, cy + (group == 2 ? 6 : -2));
    cairo_curve_to(cr, e.x0 + 12, e.y0 + 6, e.x1 - 12, e.y0 + 6, e.x1 - 2, cy - 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints three separate atlas pictures (mouth, cheek and sweat drop), each inside its own
// beginRegion and cairo_restore. The restore between them matters: cairo_clip intersects with the
// current clip, and beginRegion does not reset the clip. Without the restore, the cheek would also
// be clipped to the mouth's region.
void paintMouthAndExtras(cairo_t* cr, int size) {
    const Rect m = design::kMouth;
    beginRegion(cr, size, atlas::kFaceMouth, m);
    roundedRect(cr, m.x0 + 3, m.y0 + 3, m.x1 - 3, m.y1 - 3, 12);
    fillAndEdge(cr, kMouthRed, kInk, 3);
    // A small pink tongue, centred across the mouth and 10 units above its bottom edge.
    fillEllipse(cr, (m.x0 + m.x1) / 2, m.y1 - 10, 13, 6, {0.98, 0.55, 0.6});
    cairo_restore(cr);

    const Rect c = design::kCheekRight;
    beginRegion(cr, size, atlas::kFaceCheek, c);
    fillEllipse(cr, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, c.width() / 2 - 3, c.height() / 2 - 3, kBlush, 0.85);
    setColour(cr, {0.85, 0.2, 0.3});
    cairo_set_line_width(cr, 2.5);
    // Three slanted strokes 11 units apart, with x at c.x0 + 16, 27 and 38. Each runs from 5 units
    // right of x at the top to 3 units left of it at the bottom.
    for (int k = 0; k < 3; ++k) {
        const double x = c.x0 + 16 + 11 * k;
        cairo_move_to(cr, x + 5, c.y0 + 9);
        cairo_line_to(cr, x - 3, c.y1 - 9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    const Rect s = design::kSweat;
    beginRegion(cr, size, atlas::kFaceSweat, s);
    const double cx = (s.x0 + s.x1) / 2;
    // The drop starts at its tip, top centre, and curves down the right side. cairo_arc then draws
    // the lower half: angles 0 to π pass through +y, which points down. The arc's radius, (width −
    // 6) / 2, spans x0 + 3 to x1 − 3 to meet both curves. A mirrored curve then returns to the
    // tip.
    cairo_move_to(cr, cx, s.y0 + 3);
    cairo_curve_to(cr, cx + 8, s.y0 + 24, s.x1 - 3, s.y1 - 22, s.x1 - 3, s.y1 - 16);
    cairo_arc(cr, cx, s.y1 - 17, (s.width() - 6) / 2, 0, M_PI);
    cairo_curve_to(cr, s.x0 + 3, s.y1 - 22, cx - 8, s.y0 + 24, cx, s.y0 + 3);
    fillAndEdge(cr, kSweatBlue, {0.2, 0.45, 0.85}, 2.5);
    fillEllipse(cr, cx - 5, s.y1 - 20, 4, 7, kWhite);
    cairo_restore(cr);
}

}  // namespace

// Paints the face picture's parts in turn. Each part opens and closes its own region, so no cairo
// state passes from one to the next.
void paintFace(cairo_t* cr, int size, const Look& look) {
    paintHead(cr, size, look);
    paintEye(cr, size, look);
    paintMouthAndExtras(cr, size);
}

// Front hair is painted over the whole picture using the head board, not into an atlas region. The
// path climbs from (168, 430) over the crown to (472, 430). It then comes back across the brow
// along the chosen fringe, and close_path returns it to the start.
void paintHairFront(cairo_t* cr, int size, const Look& look) {
    const int hair = look.at("Hair");
    const Rgb c = hairColour(hair);
    beginRegion(cr, size, kWhole, design::kHead);
    cairo_new_path(cr);
    cairo_move_to(cr, 168, 430);
    cairo_curve_to(cr, 150, 260, 210, 168, 320, 168);
    cairo_curve_to(cr, 430, 168, 490, 260, 472, 430);
    if (hair == 2) {
        // Side-swept: one long curve across the brow.
        cairo_curve_to(cr, 450, 380, 440, 300, 430, 282);
        cairo_curve_to(cr, 360, 300, 270, 250, 212, 304);
        cairo_curve_to(cr, 205, 340, 196, 380, 168, 430);
    } else {
        // A straight fringe with a few points.
        cairo_line_to(cr, 446, 300);
        // Six teeth, stepping 42 units left each time. k = 0 puts a tip at (425, 310) and a notch
        // at (404, 296). Tips for even k reach 310 and tips for odd k only 298, so the points
        // alternate in length. The last notch is at (194, 284), before the line to (194, 300).
        for (int k = 0; k < 6; ++k) {
            const double x = 446 - (k + 0.5) * 42, y = k % 2 == 0 ? 296 : 284;
            cairo_line_to(cr, x, y + 14);
            cairo_line_to(cr, x - 21, y);
        }
        cairo_line_to(cr, 194, 300);
    }
    cairo_close_path(cr);
    fillAndEdge(cr, c, darker(c, 0.35), 3);
    // A translucent, lighter streak along a 110-unit arc about (320, 300). The arc runs from 1.2π
    // to 1.45π, which lies to the upper left of the crown because y points down.
    setColour(cr, lighter(c, 0.45), 0.8);
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, 320, 300, 110, M_PI * 1.2, M_PI * 1.45);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Back hair is 12% darker than the front colour. Hair 2 falls to y 750; any other value gives a
// bob ending at y 556.
void paintHairBack(cairo_t* cr, int size, const Look& look) {
    const int hair = look.at("Hair");
    const Rgb c = darker(hairColour(hair), 0.12);
    beginRegion(cr, size, kWhole, design::kHairBack);
    cairo_new_path(cr);
    if (hair == 2) {
        // Long hair down to the waist.
        cairo_move_to(cr, 320, 150);
        cairo_curve_to(cr, 470, 150, 520, 300, 500, 520);
        cairo_curve_to(cr, 490, 640, 500, 720, 470, 750);
        cairo_curve_to(cr, 400, 700, 240, 700, 170, 750);
        cairo_curve_to(cr, 140, 720, 150, 640, 140, 520);
        cairo_curve_to(cr, 120, 300, 170, 150, 320, 150);
    } else {
        // A bob that ends at the shoulders.
        cairo_move_to(cr, 320, 150);
        cairo_curve_to(cr, 460, 150, 500, 280, 490, 420);
        cairo_curve_to(cr, 486, 500, 470, 540, 440, 556);
        cairo_line_to(cr, 200, 556);
        cairo_curve_to(cr, 170, 540, 154, 500, 150, 420);
        cairo_curve_to(cr, 140, 280, 180, 150, 320, 150);
    }
    cairo_close_path(cr);
    fillAndEdge(cr, c, darker(c, 0.35), 3);
    cairo_restore(cr);
}

}  // namespace demoavatar::paint
