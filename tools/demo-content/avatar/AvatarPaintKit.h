#pragma once
// Small cairo helpers for painting the demo avatar's pictures in drawing-board
// coordinates (see AvatarDesign.h): a region of the picture is mapped onto a
// board rectangle, and shapes are then drawn where they sit on the character.
#include <cairo.h>

#include "tools/demo-content/avatar/AvatarDesign.h"

namespace demoavatar::paint {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t);
Rgb darker(Rgb c, double by = 0.25);
Rgb lighter(Rgb c, double by = 0.35);

void setColour(cairo_t* cr, Rgb c, double alpha = 1);

// Clips to the region (fractions of the picture of `size` pixels square)
// and maps `board` onto it. Balanced by cairo_restore.
void beginRegion(cairo_t* cr, int size, Rect region, Rect board);

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void fillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha = 1);
// Fills the current path, then strokes it with `line` board units of `edge`.
void fillAndEdge(cairo_t* cr, Rgb fill, Rgb edge, double line);
void roundedRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r);
// A five-pointed star.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner);
// A heart whose bottom tip is at (cx, cy + size).
void heartPath(cairo_t* cr, double cx, double cy, double size);

}  // namespace demoavatar::paint
