#include "canvas/DragGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelio::drag {

namespace {

struct Edges {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
};

// The edges each handle drags, in handle order: bottom middle, right middle, bottom
// right, top left, left middle, bottom left, top middle, top right.
Edges EdgesOf(int handle) {
  switch (handle) {
    case 0:
      return {false, false, false, true};
    case 1:
      return {false, false, true, false};
    case 2:
      return {false, false, true, true};
    case 3:
      return {true, true, false, false};
    case 4:
      return {true, false, false, false};
    case 5:
      return {true, false, false, true};
    case 6:
      return {false, true, false, false};
    case 7:
      return {false, true, true, false};
    default:
      return {};
  }
}

Rect MoveEdges(Rect r, const Edges& e, int dx, int dy) {
  if (e.left) r.left += dx;
  if (e.right) r.right += dx;
  if (e.top) r.top += dy;
  if (e.bottom) r.bottom += dy;
  return r;
}

// Sets edge onto target when it is closer than snap (and not on it already).
bool SnapEdge(int& edge, int target, double snap) {
  if (edge == target || std::abs(static_cast<double>(edge) - target) >= snap) return false;
  edge = target;
  return true;
}

// The shift that puts the near edge (else the far edge) onto the design edges.
int SnapShift(int nearEdge, int farEdge, int designNear, int designFar, double snap) {
  if (nearEdge != designNear && std::abs(static_cast<double>(nearEdge) - designNear) < snap)
    return designNear - nearEdge;
  if (std::abs(static_cast<double>(farEdge) - designFar) < snap) return designFar - farEdge;
  return 0;
}

}  // namespace

Rect Normalized(Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

Rect DesignAreaRect(const Rect& design, int handle, int dx, int dy, int minWidth, int minHeight) {
  const Edges e = EdgesOf(handle);
  Rect r = MoveEdges(design, e, dx, dy);
  if (r.right - r.left < minWidth) {
    if (e.left)
      r.left = r.right - minWidth;
    else if (e.right)
      r.right = r.left + minWidth;
  }
  if (r.bottom - r.top < minHeight) {
    if (e.top)
      r.top = r.bottom - minHeight;
    else if (e.bottom)
      r.bottom = r.top + minHeight;
  }
  return Normalized(r);
}

Rect ResizeRect(const Rect& image, const Rect& design, int handle, int dx, int dy, double snap) {
  const Edges e = EdgesOf(handle);
  Rect r = MoveEdges(image, e, dx, dy);
  bool snapped = false;
  if (e.left) snapped = SnapEdge(r.left, design.left, snap);
  if (e.right) snapped = SnapEdge(r.right, design.right, snap);
  if (!snapped && e.top) SnapEdge(r.top, design.top, snap);
  if (!snapped && e.bottom) SnapEdge(r.bottom, design.bottom, snap);
  // A dragged edge stops one pixel before the opposite one: the image never turns over
  // or moves when it is made as small as it gets.
  if (e.right) r.right = std::max(r.right, r.left + 1);
  if (e.left) r.left = std::min(r.left, r.right - 1);
  if (e.bottom) r.bottom = std::max(r.bottom, r.top + 1);
  if (e.top) r.top = std::min(r.top, r.bottom - 1);
  return r;
}

Rect MoveRect(const Rect& image, const Rect& design, int dx, int dy, double snap) {
  Rect r{image.left + dx, image.top + dy, image.right + dx, image.bottom + dy};
  const int sx = SnapShift(r.left, r.right, design.left, design.right, snap);
  const int sy = SnapShift(r.top, r.bottom, design.top, design.bottom, snap);
  return Normalized(Rect{r.left + sx, r.top + sy, r.right + sx, r.bottom + sy});
}

Rect DesignAreaLimit(const Rect& design, int handle, int minWidth, int minHeight, const Rect& whole) {
  const Rect m{design.left + minWidth, design.top + minHeight, design.right - minWidth,
               design.bottom - minHeight};
  Rect limit = whole;
  const Edges e = EdgesOf(handle);
  // A dragged right edge keeps the point right of the minimum, and so on.
  if (e.right) limit.left = m.left;
  if (e.left) limit.right = m.right;
  if (e.bottom) limit.top = m.top;
  if (e.top) limit.bottom = m.bottom;
  return limit;
}

Rect ImageLimit(const Rect& image, int handle, const Rect& whole) {
  Rect limit = whole;
  const Edges e = EdgesOf(handle);
  if (e.right) limit.left = image.left + 1;
  if (e.left) limit.right = image.right - 1;
  if (e.bottom) limit.top = image.top + 1;
  if (e.top) limit.bottom = image.bottom - 1;
  // A middle handle also keeps the point along the edge it drags.
  if (!e.left && !e.right) {
    limit.left = image.left;
    limit.right = image.right;
  }
  if (!e.top && !e.bottom) {
    limit.top = image.top;
    limit.bottom = image.bottom;
  }
  return limit;
}

}  // namespace pelio::drag
