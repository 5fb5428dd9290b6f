/*
 * Computes where pictures are drawn, on rectangles whose right and bottom edges lie one past the
 * last pixel. Sizes that come from a ratio are truncated and clamped to int before they become
 * edges. Tile positions are stepped in 64 bits, so adding a tile size near the top of the int
 * range cannot wrap and keep the loop running.
 */
#include "imaging/DrawGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace pelio {

namespace {

// Converting a double beyond int's range is undefined behaviour, so both ends are settled before
// the cast.
int ClampToInt(double v) {
  if (!(v > INT_MIN)) return INT_MIN;  // also NaN
  if (v >= INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

Rect FitRect(const Rect& box, int width, int height) {
  Rect r = box;
  const int boxWidth = box.right - box.left;
  const int boxHeight = box.bottom - box.top;
  if (width <= 0 || height <= 0) return {box.left, box.top, box.left, box.top};
  if (width <= boxWidth && height <= boxHeight) {
    // Halving rounds down: 51 spare pixels leave 25 on the left and 26 on the right.
    r.left += (boxWidth - width) / 2;
    r.top += (boxHeight - height) / 2;
    r.right = r.left + width;
    r.bottom = r.top + height;
  } else if (static_cast<std::int64_t>(boxHeight) * width > static_cast<std::int64_t>(boxWidth) * height) {
    // The width limits. The scaled height is cut off once from the top, and the bottom
    // follows from it, so the drawn picture keeps its proportions exactly.
    const int scaled = ClampToInt(std::trunc(static_cast<double>(boxWidth) / width * height));
    // A 400 x 200 picture in a 100 x 100 box gets scaled = 50, so the top moves down 25 and the
    // sides stay on the box.
    r.top += (boxHeight - scaled) / 2;
    r.bottom = r.top + scaled;
  } else {
    // Equal proportions also end here, because the comparison above is strict.
    const int scaled = ClampToInt(std::trunc(static_cast<double>(boxHeight) / height * width));
    r.left += (boxWidth - scaled) / 2;
    r.right = r.left + scaled;
  }
  return r;
}

Rect DecodedShareRect(int left, int top, int width, int height, int decodedWidth, int decodedHeight,
                      int nominalWidth, int nominalHeight) {
  Rect r{left, top, ClampToInt(static_cast<double>(left) + width),
         ClampToInt(static_cast<double>(top) + height)};
  // Decoded 150 of nominal 100 at size 50 gives 75, so the result can exceed the requested size.
  auto share = [](int decoded, int nominal, int size) {
    return std::trunc(static_cast<float>(decoded) / static_cast<float>(nominal) * static_cast<float>(size));
  };
  if (nominalWidth > 0)
    r.right = ClampToInt(left + static_cast<double>(share(decodedWidth, nominalWidth, width)));
  if (nominalHeight > 0)
    r.bottom = ClampToInt(top + static_cast<double>(share(decodedHeight, nominalHeight, height)));
  return r;
}

std::vector<Rect> TileRects(const Rect& area, int width, int height) {
  return TileRectsWithin(area, width, height, area);
}

std::vector<Rect> TileRectsWithin(const Rect& area, int width, int height, const Rect& clip) {
  std::vector<Rect> tiles;
  if (width <= 0 || height <= 0 || area.right <= area.left || area.bottom <= area.top) return tiles;
  const std::int64_t right = std::min(area.right, clip.right);
  const std::int64_t bottom = std::min(area.bottom, clip.bottom);
  // The first column and row that reach into clip, still on the grid from area's corner.
  auto first = [](std::int64_t start, std::int64_t from, int step) {
    // With start 0, from 250 and step 100 this gives 200, the tile that covers 250. Starting at
    // 250 itself would shift the pattern as the window scrolls.
    return from <= start ? start : start + (from - start) / step * step;
  };
  for (std::int64_t y = first(area.top, clip.top, height); y < bottom; y += height)
    for (std::int64_t x = first(area.left, clip.left, width); x < right; x += width)
      tiles.push_back({static_cast<int>(x), static_cast<int>(y),
                       static_cast<int>(std::min<std::int64_t>(x + width, area.right)),
                       static_cast<int>(std::min<std::int64_t>(y + height, area.bottom))});
  return tiles;
}

}  // namespace pelio
