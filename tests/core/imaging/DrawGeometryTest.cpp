#include <gtest/gtest.h>

#include "imaging/DrawGeometry.h"

namespace pelio {

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

TEST(FitRectTest, ThumbnailRectangles) {
  const struct {
    Rect box;
    int w, h;
    Rect expected;
  } cases[] = {
      // Wider than the box: 50 x 25, 12 rows cut at the top.
      {{0, 0, 50, 50}, 100, 50, {0, 12, 50, 37}},
      // Fits: natural size, centred.
      {{0, 0, 50, 50}, 20, 10, {15, 20, 35, 30}},
      {{100, 200, 150, 250}, 20, 10, {115, 220, 135, 230}},
      {{0, 0, 50, 50}, 21, 11, {14, 19, 35, 30}},
      {{0, 0, 50, 50}, 50, 50, {0, 0, 50, 50}},
      // Taller than the box: the height limits.
      {{0, 0, 50, 50}, 50, 100, {12, 0, 37, 50}},
      {{10, 10, 60, 40}, 200, 60, {10, 17, 60, 32}},
      // Scaled height truncated: 50 / 101 * 50 = 24.75.
      {{0, 0, 50, 50}, 101, 50, {0, 13, 50, 37}},
      // Same proportions as the box but larger: the height branch, whole box.
      {{0, 0, 50, 50}, 100, 100, {0, 0, 50, 50}},
      // No picture: nothing to draw.
      {{5, 5, 50, 50}, 0, 0, {5, 5, 5, 5}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitRect(c.box, c.w, c.h), c.expected) << c.w << " x " << c.h << " in " << c.box;
}

TEST(DecodedShareRectTest, DecodedOverNominalShareOfTheImage) {
  const struct {
    int dw, dh, nw, nh;
    Rect expected;
  } cases[] = {
      {40, 30, 40, 30, {10, 20, 110, 70}},  // sizes agree: the image's own rectangle
      {30, 15, 40, 30, {10, 20, 85, 45}},   // 0.75 * 100, 0.5 * 50
      {80, 60, 40, 30, {10, 20, 210, 120}}, {1, 1, 3, 3, {10, 20, 43, 36}},  // 33.33 and 16.67 truncated
      {40, 30, 0, 0, {10, 20, 110, 70}},  // no nominal size: nothing to scale by
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodedShareRect(10, 20, 100, 50, c.dw, c.dh, c.nw, c.nh), c.expected)
        << c.dw << "/" << c.nw << " " << c.dh << "/" << c.nh;
}

TEST(TileRectsTest, CopiesFromTheTopLeftClippedAtTheEdges) {
  const std::vector<Rect> expected = {{10, 10, 12, 12}, {12, 10, 14, 12}, {14, 10, 15, 12},
                                      {10, 12, 12, 13}, {12, 12, 14, 13}, {14, 12, 15, 13}};
  EXPECT_EQ(TileRects({10, 10, 15, 13}, 2, 2), expected);
  EXPECT_EQ(TileRects({0, 0, 4, 4}, 4, 4), (std::vector<Rect>{Rect{0, 0, 4, 4}}));
  EXPECT_TRUE(TileRects({0, 0, 0, 4}, 2, 2).empty());
  EXPECT_TRUE(TileRects({0, 0, 4, 4}, 0, 2).empty());
}

}  // namespace
}  // namespace pelio
