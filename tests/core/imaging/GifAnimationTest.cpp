/*
 * Drives CGifAnimation by hand, one tick at a time, and checks which frame is selected after each
 * tick. The GIFs are built in memory with chosen delays, and the expected sequences show how a
 * delay in hundredths of a second turns into a number of ticks. The last test covers the life of a
 * record held in a unique_ptr: starting, starting again, stopping and failing to start.
 */
#include <gtest/gtest.h>

#include "PixelHelpers.h"
#include "imaging/GdipImage.h"
#include "imaging/GifAnimation.h"
#include "imaging/ImageFormat.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::GifRecipe;
using test::SolidGifFrame;

// Frame i of the generated GIFs is filled with entry i % 4, so a frame can be told by its colour.
const std::vector<test::Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// One solid 2 x 2 frame for each delay, in the order given.
std::string GifWithDelays(const std::vector<int>& delays) {
  GifRecipe layout{.width = 2, .height = 2, .palette = kPalette};
  for (std::size_t i = 0; i < delays.size(); ++i)
    layout.frames.push_back(SolidGifFrame(0, 0, 2, 2, static_cast<std::uint8_t>(i % 4), delays[i]));
  return test::MakeGif(layout);
}

// The frame selected after each of `ticks` ticks.
std::vector<int> RunTicks(CGifAnimation& animation, int ticks) {
  std::vector<int> shown;
  for (int i = 0; i < ticks; ++i) {
    CGifAnimation::StepAnimation(&animation);
    // Read after the step, so the first entry is the frame that the first tick selects, not the
    // state before it.
    shown.push_back(animation.GetSelectedFrame());
  }
  return shown;
}

// Ten hundredths make one tick, fractions are dropped and the minimum is one tick: 0, 5 and 10
// give 1, and 25 gives 2. A full round therefore takes 5 ticks, and tick 6 is back at frame 0.
TEST(GifAnimationTest, DelaysBecomeTicksAndTheLastFrameWrapsToTheFirst) {
  auto animation = CGifAnimation::CreateFromMemory(kFormatGif, test::AsBytes(GifWithDelays({0, 5, 10, 25})));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->GetFrameCount(), 4u);
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  EXPECT_EQ(animation->GetCountdown(), 0);
  // Frames stay 1, 1, 1 and 2 ticks; the first tick selects frame 0.
  EXPECT_EQ(RunTicks(*animation, 11), (std::vector<int>{0, 1, 2, 3, 3, 0, 1, 2, 3, 3, 0}));
}

TEST(GifAnimationTest, FiftyHundredthsChangeEveryFifthTick) {
  auto animation = CGifAnimation::CreateFromMemory(kFormatGif, test::AsBytes(GifWithDelays({50, 50})));
  ASSERT_TRUE(animation);
  // Frame 0 holds for ticks 1 to 5 and frame 1 for ticks 6 to 10. Tick 11 wraps around, which is
  // why the pixel check below expects red.
  EXPECT_EQ(RunTicks(*animation, 11), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}));
  // The pixels follow the selection: frame 0 is red.
  EXPECT_EQ(test::PixelAt(animation->GetSelectedPixels(), 2, 1, 1), (test::Rgba{255, 0, 0, 255}));
}

TEST(GifAnimationTest, OneFrameNeverChanges) {
  auto animation = CGifAnimation::CreateFromMemory(kFormatGif, test::AsBytes(GifWithDelays({0})));
  ASSERT_TRUE(animation);
  EXPECT_EQ(RunTicks(*animation, 3), (std::vector<int>{0, 0, 0}));
  // With a single frame, ticks leave both the position and the countdown at 0.
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  EXPECT_EQ(animation->GetCountdown(), 0);
}

TEST(GifAnimationTest, StartBuildsARecordOnlyForAnAnimatedPictureThatReadsAgain) {
  test::TempDir dir;
  const std::string animatedPath = dir.Write("anim.gif", GifWithDelays({10, 10}));
  const std::string stillPath = dir.Write("still.gif", GifWithDelays({10}));
  CGdipImage animated, still;
  ASSERT_TRUE(animated.Load(animatedPath));
  ASSERT_TRUE(still.Load(stillPath));

  std::unique_ptr<CGifAnimation> record;
  // A picture with one frame gets no record, and neither does a null picture; the pointer stays
  // empty in both cases.
  CGifAnimation::StartAnimation(record, &still, stillPath);
  EXPECT_FALSE(record);
  CGifAnimation::StartAnimation(record, nullptr, animatedPath);
  EXPECT_FALSE(record);

  CGifAnimation::StartAnimation(record, &animated, animatedPath);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetPath(), animatedPath);
  EXPECT_EQ(record->GetFrameCount(), 2u);
  CGifAnimation::StepAnimation(record.get());
  CGifAnimation::StepAnimation(record.get());
  // A delay of 10 is one tick, so the first step selects frame 0 and the second frame 1.
  EXPECT_EQ(record->GetSelectedFrame(), 1);

  // A second start keeps the running record.
  CGifAnimation* running = record.get();
  CGifAnimation::StartAnimation(record, &animated, animatedPath);
  EXPECT_EQ(record.get(), running);

  CGifAnimation::StopAnimation(record);
  // Stopping empties the caller's pointer, which lets a later start build a new record.
  EXPECT_FALSE(record);
  // Stepping without a record has to be harmless.
  CGifAnimation::StepAnimation(nullptr);

  // The file is gone by the time the preview starts: the picture stays still.
  std::filesystem::remove(animatedPath);
  // The picture is still loaded and animated, but the record is built from the file at the path,
  // so the start leaves the pointer empty.
  CGifAnimation::StartAnimation(record, &animated, animatedPath);
  EXPECT_FALSE(record);
}

}  // namespace
}  // namespace pelio
