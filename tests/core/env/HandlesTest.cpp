/*
 * Checks where the eight square handles around a rectangle lie and which of them a point hits.
 */
#include <gtest/gtest.h>

#include "env/Handles.h"

namespace pelio {
namespace {

// Takes the top left corner; right and bottom are exclusive, so a handle covers 5 by 5 pixels.
Rect Square(int x, int y) {
  return {x, y, x + 5, y + 5};
}

TEST(Handles, GeometryFollowsTheHandleTable) {
  struct Case {
    Rect r;
    HandleRects expected;
  };
  // The order is bottom middle, right middle, bottom right, top left, left middle, bottom left,
  // top middle, top right. Handles lie outside the rectangle: those on the left start at left - 5
  // (100 gives 95), those on the right at right itself.
  const Case cases[] = {
      // X = 100 + 95 / 2 = 147, Y = 50 + 95 / 2 = 97.
      {{100, 50, 200, 150},
       {Square(147, 150), Square(200, 97), Square(200, 150), Square(95, 45), Square(95, 97), Square(95, 150),
        Square(147, 45), Square(200, 45)}},
      // Narrower and lower than a handle: (3 - 5) / 2 and (2 - 5) / 2 truncate to -1.
      {{10, 10, 13, 12},
       {Square(9, 12), Square(13, 9), Square(13, 12), Square(5, 5), Square(5, 9), Square(5, 12), Square(9, 5),
        Square(13, 5)}},
  };
  for (const auto& c : cases) {
    HandleRects out;
    GetHandleRects(c.r.left, c.r.top, c.r.right, c.r.bottom, out);
    for (int i = 0; i < kHandleCount; ++i) EXPECT_EQ(out[i], c.expected[i]) << "handle " << i;
    EXPECT_EQ(GetHandleRects(c.r), out);
  }
}

TEST(Handles, HitTestTakesTheFirstIndexAndExcludesRightAndBottomEdges) {
  const HandleRects big = GetHandleRects({100, 50, 200, 150});
  // An empty rectangle: every handle overlaps its neighbours.
  const HandleRects tiny = GetHandleRects({10, 10, 10, 10});
  struct Case {
    const HandleRects* rects;
    Point p;
    int index;
  };
  const Case cases[] = {
      {&big, {200, 150}, 2},
      {&big, {204, 154}, 2},
      {&big, {205, 152}, kNoHandle},
      {&big, {202, 155}, kNoHandle},
      {&big, {150, 100}, kNoHandle},
      {&big, {95, 45}, 3},
      {&big, {149, 47}, 6},
      {&big, {99, 99}, 4},
      {&tiny, {10, 10}, 0},  // inside 0, 1 and 2
      {&tiny, {12, 9}, 1},   // inside 1, 6 and 7
      {&tiny, {6, 9}, 3},    // inside 3 and 4
      {&tiny, {6, 12}, 4},   // inside 4 and 5
  };
  for (const auto& c : cases) EXPECT_EQ(HitTestHandles(c.p, *c.rects), c.index) << c.p.x << "," << c.p.y;
}

}  // namespace
}  // namespace pelio
