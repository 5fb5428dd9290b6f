#pragma once
// Rectangle arithmetic of picture drawing, kept apart from any drawing surface so that the
// editor and the tests compute the same rectangles.
#include <vector>

#include "env/Geometry.h"

namespace pelio {

// Library thumbnail: a picture of width x height (its GetWidth/GetHeight) in box. One that
// fits is centred at its natural size; a larger one is scaled down to touch the box on the
// limiting side, keeping its proportions, and centred on the other.
Rect FitRect(const Rect& box, int width, int height);

// A still scene image at (left, top) with the image's width and height: the picture fills
// the share decoded / nominal of that size from its top-left corner (all of it when the
// two sizes agree). The quotients are taken in 32-bit floating point and truncated.
Rect DecodedShareRect(int left, int top, int width, int height, int decodedWidth, int decodedHeight,
                      int nominalWidth, int nominalHeight);

// Tiling: the destination rectangles of the copies of a width x height picture over area,
// row by row from its top-left corner; the last column and row are clipped to area, and
// each copy shows the top-left part of the picture of its own size. Empty for an empty
// area or picture.
std::vector<Rect> TileRects(const Rect& area, int width, int height);
// The same, but only the copies that meet clip: a huge area over a small window costs the
// window's copies, not the area's.
std::vector<Rect> TileRectsWithin(const Rect& area, int width, int height, const Rect& clip);

}  // namespace pelio
