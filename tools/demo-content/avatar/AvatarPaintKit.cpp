/*
 * Colour arithmetic and path helpers shared by the avatar painters. A painter calls beginRegion,
 * which saves cairo's state, clips to one part of the picture and maps board coordinates onto it.
 * The path builders then add subpaths in board units without painting. fillEllipse and fillAndEdge
 * paint the current path and consume it, and the painter ends with cairo_restore. Since every
 * builder adds to the current path, a path that is built but not yet painted gets joined by the
 * next builder's subpath.
 */
#include "tools/demo-content/avatar/AvatarPaintKit.h"

#include <algorithm>
#include <cmath>

namespace demoavatar::paint {

// Blends each channel linearly, with no clamping: t = 0 gives a and t = 1 gives b. For example,
// darker({1, 0.86, 0.76}, 0.3) moves 30% toward black and gives {0.7, 0.602, 0.532}.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb darker(Rgb c, double by) { return mix(c, {0, 0, 0}, by); }

Rgb lighter(Rgb c, double by) { return mix(c, {1, 1, 1}, by); }

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The identity matrix comes first, so the region is measured in device pixels whatever transform
// was set before. Example: a region from 0.5 to 0.75 across, in a 1024-pixel picture, covers
// pixels 512 to 768. A board 640 units wide is then scaled by 256 / 640 = 0.4 and shifted so that
// its x0 lands on pixel 512.
void beginRegion(cairo_t* cr, int size, Rect region, Rect board) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const double x0 = region.x0 * size, y0 = region.y0 * size;
    const double w = region.width() * size, h = region.height() * size;
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, w / board.width(), h / board.height());
    cairo_translate(cr, -board.x0, -board.y0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// Draws a unit circle under a temporary scale. The ellipse keeps its shape after the restore
// because cairo stores path points in device space. Radii are floored at 0.01 because a zero scale
// would make the matrix non-invertible, which cairo treats as an error.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void fillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha) {
    ellipsePath(cr, cx, cy, rx, ry);
    setColour(cr, c, alpha);
    cairo_fill(cr);
}

void fillAndEdge(cairo_t* cr, Rgb fill, Rgb edge, double line) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    setColour(cr, edge);
    cairo_stroke(cr);
}

// Four quarter arcs, clockwise from the top-right corner. cairo_arc adds a straight line from the
// previous arc's end to the next arc's start, and those lines form the sides.
void roundedRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Ten points alternating between the outer and inner radius, 36 degrees apart. They start at −π/2,
// which is straight up because y points down. The first line_to after new_sub_path has no current
// point, so it acts as a move_to.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 5;
        const double r = k % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Two mirrored Béziers run from the bottom tip to the notch at cy − 0.35 × size. Their control
// points at cx ± 1.4 × size give the lobes their width.
void heartPath(cairo_t* cr, double cx, double cy, double size) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + size);
    cairo_curve_to(cr, cx - size * 1.4, cy, cx - size * 0.7, cy - size * 1.0, cx, cy - size * 0.35);
    cairo_curve_to(cr, cx + size * 0.7, cy - size * 1.0, cx + size * 1.4, cy, cx, cy + size);
    cairo_close_path(cr);
}

}  // namespace demoavatar::paint
