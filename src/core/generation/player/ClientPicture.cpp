#include "generation/player/ClientPicture.h"

#include <algorithm>
#include <cmath>

namespace pelio {

namespace {

// Far beyond any window, small enough that a right edge (left plus width) fits an int.
constexpr double kCoordinateLimit = 1 << 29;

}  // namespace

int RoundLikeScriptHost(double value) {
  if (std::isnan(value)) return 0;
  const double clamped = std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
  // Half to even whatever the rounding mode: round takes halves away from zero, and an odd
  // result of a half goes back one toward zero. Within the limit the fraction is exact.
  double rounded = std::round(clamped);
  if (std::fabs(clamped - std::trunc(clamped)) == 0.5 && std::fmod(rounded, 2.0) != 0)
    rounded -= std::copysign(1.0, clamped);
  return static_cast<int>(rounded);
}

std::vector<ClientPictureItem> ClientPictureItems(const std::vector<RuntimeImage>& images) {
  std::vector<ClientPictureItem> items;
  items.reserve(images.size());
  for (const RuntimeImage& img : images) {
    if (!img.visible) continue;
    const int left = RoundLikeScriptHost(img.left);
    const int top = RoundLikeScriptHost(img.top);
    const int width = RoundLikeScriptHost(img.width);
    const int height = RoundLikeScriptHost(img.height);
    if (width <= 0 || height <= 0) continue;
    items.push_back({&img, Rect{left, top, left + width, top + height}});
  }
  std::stable_sort(items.begin(), items.end(), [](const ClientPictureItem& a, const ClientPictureItem& b) {
    return a.image->zIndex < b.image->zIndex;
  });
  return items;
}

double StepTimeMs(long long step, double intervalMs) {
  return step <= 1 ? 0 : static_cast<double>(step - 1) * intervalMs;
}

}  // namespace pelio
