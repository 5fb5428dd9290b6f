#pragma once
// The rectangles a canvas drag proposes, and the limits the dragging point is held in,
// all in canvas coordinates. Snapping distances are given in canvas pixels, so that the
// caller can keep them constant on the screen at any zoom.
#include "env/Geometry.h"

namespace pelio::drag {

// Distance in screen pixels under which a dragged edge lands on the design area's edge.
constexpr int kSnapPixels = 5;
// Distance in screen pixels a press must travel before it counts as a drag.
constexpr int kDragThreshold = 2;

Rect Normalized(Rect r);

// Resizing the design area by a handle (0..7); the minimum size moves the dragged edge
// back. No snapping.
Rect DesignAreaRect(const Rect& design, int handle, int dx, int dy, int minWidth, int minHeight);
// Resizing an image by a handle: a dragged edge closer than snap to the same edge of the
// design area lands on it; of a corner, the vertical edge is tried first and the
// horizontal one only when it did not snap. A dragged edge stops 1 pixel before the
// opposite edge.
Rect ResizeRect(const Rect& image, const Rect& design, int handle, int dx, int dy, double snap);
// Moving an image: its left (else its right) edge and its top (else its bottom) edge
// snap to the design area's; the size never changes.
Rect MoveRect(const Rect& image, const Rect& design, int dx, int dy, double snap);

// Where the dragging point may go (right and bottom excluded), within whole: the
// design-area handle keeps the minimum size, an image handle keeps the image at least
// one pixel.
Rect DesignAreaLimit(const Rect& design, int handle, int minWidth, int minHeight, const Rect& whole);
Rect ImageLimit(const Rect& image, int handle, const Rect& whole);

}  // namespace pelio::drag
