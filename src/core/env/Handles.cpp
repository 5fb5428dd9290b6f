#include "env/Handles.h"

namespace pelio {

void GetHandleRects(int left, int top, int right, int bottom, HandleRects& out) {
  // Integer division truncates toward zero, so for a rectangle narrower than a handle
  // the middle handles start a little before its left (or top) edge.
  const int x = left + (right - left - kHandleSize) / 2;
  const int y = top + (bottom - top - kHandleSize) / 2;
  const Point corners[kHandleCount] = {
      {x, bottom},
      {right, y},
      {right, bottom},
      {left - kHandleSize, top - kHandleSize},
      {left - kHandleSize, y},
      {left - kHandleSize, bottom},
      {x, top - kHandleSize},
      {right, top - kHandleSize},
  };
  for (int i = 0; i < kHandleCount; ++i)
    out[i] = {corners[i].x, corners[i].y, corners[i].x + kHandleSize, corners[i].y + kHandleSize};
}

HandleRects GetHandleRects(const Rect& r) {
  HandleRects out;
  GetHandleRects(r.left, r.top, r.right, r.bottom, out);
  return out;
}

int HitTestHandles(Point point, const HandleRects& rects) {
  for (int i = 0; i < kHandleCount; ++i)
    if (RectContains(rects[i], point)) return i;
  return kNoHandle;
}

}  // namespace pelio
