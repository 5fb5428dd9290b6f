#pragma once
// The eight sizing handles drawn around a selected image or the design area: 5 x 5
// squares just outside the rectangle, in the index order the canvas relies on.
#include <array>

#include "env/Geometry.h"

namespace pelio {

constexpr int kHandleCount = 8;
// What the hit test answers when no handle contains the point; the canvas keeps the
// same value as "no handle being dragged".
constexpr int kNoHandle = 8;
constexpr int kHandleSize = 5;

using HandleRects = std::array<Rect, kHandleCount>;

// Index 0 bottom middle, 1 right middle, 2 bottom right, 3 top left, 4 left middle,
// 5 bottom left, 6 top middle, 7 top right.
void GetHandleRects(int left, int top, int right, int bottom, HandleRects& out);
HandleRects GetHandleRects(const Rect& r);

// The first handle (in index order) containing the point, or kNoHandle.
int HitTestHandles(Point point, const HandleRects& rects);

}  // namespace pelio
