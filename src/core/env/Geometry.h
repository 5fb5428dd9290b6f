#pragma once
// Plain integer geometry shared by the model, the canvas and the handle helpers. A
// rectangle holds its left and top edges and excludes its right and bottom ones.

namespace pelio {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Left and top edges inside, right and bottom edges outside.
inline bool RectContains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace pelio
