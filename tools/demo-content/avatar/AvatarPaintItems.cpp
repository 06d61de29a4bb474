// Hair, face and back accessories, the front accessory, the trophy and the
// backgrounds.
#include <cmath>

#include "tools/demo-content/avatar/AvatarPaint.h"
#include "tools/demo-content/avatar/AvatarPalette.h"

namespace demoavatar::paint {

// Paints one hair accessory over the whole picture on the head board. When back is set, it paints
// the layer that sits behind the hair instead of the front layer. Item 2 is a star clip; any other
// item value gets the ribbon.
void paintHairAcc(cairo_t* cr, int size, int item, bool back) {
    beginRegion(cr, size, kWhole, design::kHead);
    const Rgb red{0.88, 0.12, 0.2};
    if (item == 2) {
        // A star clip; behind the hair only its pin shows.
        if (back) {
            // Draws a grey bar spanning x 186 to 236 and y 236 to 246. The star's centre on the
            // front layer, (206, 236), falls inside that span.
            roundedRect(cr, 186, 236, 236, 246, 4);
            fillAndEdge(cr, {0.35, 0.35, 0.4}, kInk, 1.5);
        } else {
            starPath(cr, 206, 236, 34, 15);
            fillAndEdge(cr, kGold, {0.7, 0.45, 0.05}, 3);
        }
    } else if (back) {
        // The ribbon's tails hang down behind the hair.
        for (double dx : {-18.0, 10.0}) {
            cairo_move_to(cr, 204, 226);
            cairo_line_to(cr, 180 + dx, 330);
            cairo_line_to(cr, 196 + dx, 318);
            cairo_line_to(cr, 206 + dx, 334);
            cairo_close_path(cr);
            fillAndEdge(cr, darker(red, 0.2), darker(red, 0.5), 2);
        }
    } else {
        // Two triangular loops, mirrored by side around the knot at (204, 222). Each reaches 44
        // units out at its top corner and 40 units out at its lower one. The knot ellipse comes
        // last and covers the point where they meet.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, 204, 222);
            cairo_line_to(cr, 204 + side * 44, 190);
            cairo_line_to(cr, 204 + side * 40, 256);
            cairo_close_path(cr);
            fillAndEdge(cr, red, darker(red, 0.45), 3);
        }
        fillEllipse(cr, 204, 222, 11, 11, darker(red, 0.15));
    }
    cairo_restore(cr);
}

// Item 2 is a heart sticker; any other item value draws the glasses.
void paintFaceAcc(cairo_t* cr, int size, int item) {
    beginRegion(cr, size, kWhole, design::kHead);
    if (item == 2) {
        // A heart sticker on the cheek.
        heartPath(cr, 236, 430, 16);
        fillAndEdge(cr, {1.0, 0.3, 0.55}, {0.7, 0.1, 0.3}, 2);
    } else {
        // Round glasses.
        const Rgb frame{0.55, 0.16, 0.12};
        // fill_preserve keeps each lens ellipse after the 0.3-alpha tint, so the same path can
        // then be stroked as the frame.
        for (double cx : {267.0, 373.0}) {
            ellipsePath(cr, cx, 354, 44, 42);
            setColour(cr, {0.7, 0.88, 1.0}, 0.3);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 6);
            setColour(cr, frame);
            cairo_stroke(cr);
        }
        // The bridge joins the lens edges at 267 + 44 = 311 and 373 − 44 = 329. It reuses the
        // frame colour and the width of 6 left set by the last lens.
        cairo_move_to(cr, 311, 350);
        cairo_curve_to(cr, 316, 340, 324, 340, 329, 350);
        cairo_stroke(cr);
        // The arms start at the outer lens edges, 267 − 44 = 223 and 373 + 44 = 417. They are two
        // subpaths drawn with one stroke.
        cairo_move_to(cr, 223, 346);
        cairo_line_to(cr, 186, 336);
        cairo_move_to(cr, 417, 346);
        cairo_line_to(cr, 454, 336);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Paints the back accessory over the whole picture on the back-accessory board. Both wings start
// near the joint at x 296: item 2's butterfly wing and the feathered wing used for any other
// value.
void paintBackAcc(cairo_t* cr, int size, int item) {
    beginRegion(cr, size, kWhole, design::kBackAcc);
    if (item == 2) {
        // A butterfly wing.
        const Rgb orange{1.0, 0.55, 0.1};
        cairo_move_to(cr, 296, 520);
        // The upper lobe swings out to about x 60 and back to (296, 540). The lower lobe then goes
        // out and back to (296, 550), and close_path returns to (296, 520).
        cairo_curve_to(cr, 220, 380, 70, 340, 60, 420);
        cairo_curve_to(cr, 50, 500, 160, 540, 296, 540);
        cairo_curve_to(cr, 180, 560, 90, 640, 140, 690);
        cairo_curve_to(cr, 200, 720, 270, 620, 296, 550);
        cairo_close_path(cr);
        fillAndEdge(cr, orange, kInk, 4);
        fillEllipse(cr, 120, 430, 22, 18, {0.2, 0.45, 0.95});
        fillEllipse(cr, 170, 640, 16, 14, {0.2, 0.45, 0.95});
    } else {
        // A white feathered wing.
        cairo_move_to(cr, 296, 520);
        cairo_curve_to(cr, 230, 410, 120, 360, 60, 380);
        // Five scalloped feather tips along the lower edge. Each ends at (x + 10, y + 10),
        // stepping 40 right and 36 down: (80, 480) at k = 0, through to (240, 624) at k = 4.
        for (int k = 0; k < 5; ++k) {
            const double x = 70 + k * 40, y = 470 + k * 36;
            cairo_curve_to(cr, x - 30, y - 20, x - 20, y + 20, x + 10, y + 10);
        }
        cairo_line_to(cr, 296, 560);
        cairo_close_path(cr);
        fillAndEdge(cr, kWhite, {0.55, 0.6, 0.75}, 4);
    }
    cairo_restore(cr);
}

// Paints the front accessory over the whole picture on the front board. Item 2 is a bouquet; any
// other value is a plush.
void paintFront(cairo_t* cr, int size, int item) {
    beginRegion(cr, size, kWhole, design::kFront);
    if (item == 2) {
        // A bouquet in a paper cone.
        const Rgb petals[3] = {{0.95, 0.2, 0.25}, {1.0, 0.85, 0.2}, {0.35, 0.45, 1.0}};
        const double xs[3] = {282, 320, 358};
        // Three flowers at x 282, 320 and 358, with the middle one 16 units higher. They are drawn
        // before the cone, so the cone's top edge at y 722 hides the bottoms of the outer flowers,
        // which reach 706 + 26 = 732.
        for (int k = 0; k < 3; ++k) {
            ellipsePath(cr, xs[k], k == 1 ? 690 : 706, 26, 26);
            fillAndEdge(cr, petals[k], darker(petals[k], 0.4), 2);
            fillEllipse(cr, xs[k], k == 1 ? 690 : 706, 9, 9, kWhite);
        }
        cairo_move_to(cr, 262, 722);
        cairo_line_to(cr, 378, 722);
        cairo_line_to(cr, 320, 850);
        cairo_close_path(cr);
        fillAndEdge(cr, {0.96, 0.92, 0.8}, {0.6, 0.5, 0.4}, 3);
    } else {
        // A round pink plush with ears.
        const Rgb pink{1.0, 0.62, 0.78};
        // The ears go first so the body covers their lower parts. An ear centred at y 682 with
        // radius 22 reaches down to 704, well below the body's top at 750 − 78 = 672.
        fillEllipse(cr, 272, 682, 22, 22, darker(pink, 0.1));
        fillEllipse(cr, 368, 682, 22, 22, darker(pink, 0.1));
        ellipsePath(cr, 320, 750, 86, 78);
        fillAndEdge(cr, pink, darker(pink, 0.45), 3);
        fillEllipse(cr, 292, 736, 8, 10, kInk);
        fillEllipse(cr, 348, 736, 8, 10, kInk);
        fillEllipse(cr, 320, 766, 14, 9, kWhite);
    }
    cairo_restore(cr);
}

// Paints the trophy over the whole picture on the trophy board. The brown plinth at y 880 to 920
// is drawn for every item; item 2 sets a silver shield on it, and any other value a gold cup.
void paintTrophy(cairo_t* cr, int size, int item) {
    beginRegion(cr, size, kWhole, design::kTrophy);
    const Rgb metal = item == 2 ? kSilver : kGold;
    const Rgb edge = darker(metal, 0.5);
    roundedRect(cr, 498, 880, 602, 920, 6);
    fillAndEdge(cr, {0.35, 0.22, 0.16}, kInk, 2);
    if (item == 2) {
        // A shield with a star.
        cairo_move_to(cr, 490, 720);
        cairo_line_to(cr, 610, 720);
        cairo_curve_to(cr, 610, 800, 580, 850, 550, 876);
        cairo_curve_to(cr, 520, 850, 490, 800, 490, 720);
        cairo_close_path(cr);
        fillAndEdge(cr, metal, edge, 4);
        starPath(cr, 550, 784, 34, 14);
        fillAndEdge(cr, {0.3, 0.5, 0.95}, edge, 2);
    } else {
        // A cup with two handles.
        cairo_set_line_width(cr, 8);
        setColour(cr, metal);
        cairo_arc(cr, 494, 750, 24, M_PI / 2, 3 * M_PI / 2);
        cairo_stroke(cr);
        cairo_arc_negative(cr, 606, 750, 24, M_PI / 2, -M_PI / 2);
        cairo_stroke(cr);
        cairo_move_to(cr, 494, 712);
        cairo_line_to(cr, 606, 712);
        // The bowl is drawn after the handles, so it covers their ends. The foot at y 856 to 882
        // overlaps the plinth's top at 880 by 2 units.
        cairo_curve_to(cr, 606, 790, 580, 820, 550, 822);
        cairo_curve_to(cr, 520, 820, 494, 790, 494, 712);
        cairo_close_path(cr);
        fillAndEdge(cr, metal, edge, 3);
        cairo_rectangle(cr, 540, 820, 20, 40);
        fillAndEdge(cr, metal, edge, 2);
        roundedRect(cr, 514, 856, 586, 882, 5);
        fillAndEdge(cr, metal, edge, 2);
    }
    cairo_restore(cr);
}

void paintBackground(cairo_t* cr, int size, int item) {
    beginRegion(cr, size, kWhole, design::kBackground);
    const bool night = item == 2;
    // A vertical gradient from board y 0, in the top colour, to y 960, in the low colour.
    // cairo_paint fills the whole clip, which is the region. cairo_set_source keeps its own
    // reference to the pattern, so destroying the pattern afterwards releases only this function's
    // reference.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 960);
    const Rgb top = night ? Rgb{0.08, 0.08, 0.26} : Rgb{0.45, 0.72, 0.96};
    const Rgb low = night ? Rgb{0.36, 0.18, 0.46} : Rgb{0.9, 0.96, 1.0};
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, low.r, low.g, low.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    if (night) {
        // The crescent is a pale disc partly covered by a second disc in the top sky colour,
        // shifted 20 units right and 15 units up.
        fillEllipse(cr, 530, 120, 50, 50, {1.0, 0.96, 0.75});
        fillEllipse(cr, 550, 105, 44, 44, top);
        // Fourteen stars placed by multiplying k by 137 and 89, taken modulo 600 and 520, which
        // spreads them without randomness. k = 1 gives (167, 129) and k = 5 gives (115, 485).
        for (int k = 0; k < 14; ++k) {
            starPath(cr, 30 + (k * 137) % 600, 40 + (k * 89) % 520, 9, 4);
            setColour(cr, {1.0, 0.95, 0.7});
            cairo_fill(cr);
        }
    } else {
        fillEllipse(cr, 90, 110, 56, 56, {1.0, 0.86, 0.3});
        // Two clouds, each made of three puffs 40 units apart. The cloud starting at x 170 sits at
        // y 230, and the one starting at 470 at y 160.
        for (const double x : {170.0, 470.0}) {
            for (int k = 0; k < 3; ++k) fillEllipse(cr, x + k * 40, x == 170 ? 230 : 160, 40, 26, kWhite, 0.9);
        }
    }
    // The ground strip covers board y 840 to 960, the bottom of the gradient's span.
    cairo_rectangle(cr, 0, 840, 640, 120);
    setColour(cr, night ? Rgb{0.16, 0.26, 0.22} : Rgb{0.5, 0.8, 0.4});
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace demoavatar::paint
