/*
 * Finds the frame for an elapsed time by reducing it to one loop and subtracting the shown delays.
 */
#include "imaging/GifTiming.h"

#include <cmath>

namespace pelio {

namespace {

long long ShownDelayMs(int hundredths) {
  return 10LL * (hundredths < kShortestDelay ? kShortDelayShownAs : hundredths);
}

}  // namespace

int GifFrameAt(const std::vector<int>& delays, double ms) {
  if (delays.size() <= 1 || !(ms > 0)) return 0;
  long long cycle = 0;
  for (int d : delays) cycle += ShownDelayMs(d);
  // Delays 0 and 5 show as 100 and 50 ms, so 270 becomes 120: frame 1.
  long long t = static_cast<long long>(std::fmod(std::floor(ms), static_cast<double>(cycle)));
  for (size_t k = 0; k < delays.size(); ++k) {
    t -= ShownDelayMs(delays[k]);
    if (t < 0) return static_cast<int>(k);
  }
  return 0;
}

}  // namespace pelio
