// The frame of an animated picture on screen at a time, from its own delays.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/GifTiming.h"

namespace pelio {
namespace {

TEST(GifTiming, FrameFromTheDelaysLoopingForEver) {
  const std::vector<int> delays{20, 5, 30};  // 200 ms, 50 ms, 300 ms: a 550-ms cycle
  const struct {
    double ms;
    int frame;
  } cases[] = {{0, 0},   {199, 0}, {200, 1},        {249.9, 1}, {250, 2},
               {549, 2}, {550, 0}, {1100 + 210, 1}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(GifFrameAt(delays, c.ms), c.frame) << c.ms;
}

TEST(GifTiming, ShortDelaysShowAsATenthOfASecond) {
  EXPECT_EQ(GifFrameAt({0, 1, 2}, 99), 0);
  EXPECT_EQ(GifFrameAt({0, 1, 2}, 100), 1);
  EXPECT_EQ(GifFrameAt({0, 1, 2}, 200), 2);
  EXPECT_EQ(GifFrameAt({0, 1, 2}, 219), 2);
  EXPECT_EQ(GifFrameAt({0, 1, 2}, 220), 0);
  EXPECT_EQ(GifFrameAt({7}, 1000), 0);
  EXPECT_EQ(GifFrameAt({}, 1000), 0);
}

}  // namespace
}  // namespace pelio
