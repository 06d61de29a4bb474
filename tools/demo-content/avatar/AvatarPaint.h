#pragma once
// The painters of the demo avatar's pictures, one per layer. Each draws into
// a square ARGB surface of `size` pixels, transparent where the layer has
// nothing, in the board coordinates of AvatarDesign.h.
#include <cairo.h>

#include "tools/demo-content/avatar/AvatarPaths.h"
#include "tools/demo-content/avatar/AvatarSlots.h"

namespace demoavatar::paint {

// Face atlas: head, eye, mouth, blush and sweat (keys Group, Skin, Face).
void paintFace(cairo_t* cr, int size, const Look& look);
void paintHairFront(cairo_t* cr, int size, const Look& look);  // key Hair
void paintHairBack(cairo_t* cr, int size, const Look& look);   // key Hair
// Body atlas: torso with neck and legs, and one arm (keys Skin, Body).
void paintBody(cairo_t* cr, int size, const Look& look);
void paintBodyBack(cairo_t* cr, int size, int body);
// Accessories, by their catalogue number; `back` for the layer behind.
void paintBodyAcc(cairo_t* cr, int size, int item, bool back);
void paintHairAcc(cairo_t* cr, int size, int item, bool back);
void paintFaceAcc(cairo_t* cr, int size, int item);
void paintBackAcc(cairo_t* cr, int size, int item);
void paintFront(cairo_t* cr, int size, int item);
void paintTrophy(cairo_t* cr, int size, int item);
void paintBackground(cairo_t* cr, int size, int item);

}  // namespace demoavatar::paint
