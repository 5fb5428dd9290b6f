// What the client puts on screen for a runtime state: rounding, stacking order, the
// attributes of Config.pvs it needs, and the time of a step.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "generation/player/ClientPicture.h"
#include "generation/player/RuntimeConfigReader.h"

namespace pelio {
namespace {

TEST(ClientPicture, AssignedNumbersRoundHalfToEven) {
  // A half goes to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. Values far beyond an
  // int stop at 2^29 on either side.
  const struct {
    double value;
    int rounded;
  } cases[] = {
      {0.5, 0},   {1.5, 2},    {2.5, 2},    {12.5, 12}, {13.5, 14},       {-0.5, 0},           {-1.5, -2},
      {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.6, -8}, {1e300, 1 << 29}, {-1e300, -(1 << 29)}};
  for (const auto& c : cases) EXPECT_EQ(RoundLikeScriptHost(c.value), c.rounded) << c.value;
  // The same under another rounding mode of the processor.
  const int saved = std::fegetround();
  // Library calls such as nearbyint follow the current mode and would turn 12.5 into 13 under
  // FE_UPWARD, so the result must not depend on it.
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (const auto& c : cases)
      EXPECT_EQ(RoundLikeScriptHost(c.value), c.rounded) << c.value << " mode " << mode;
  }
  // The mode belongs to the thread and would otherwise carry over into the tests that run after
  // this one.
  std::fesetround(saved);
}

TEST(ClientPicture, VisibleImagesBackToFrontWithRoundedRectangles) {
  std::vector<RuntimeImage> images(5);
  images[0] = {"A", true, 0, 0, 10, 10, 3, false, "a.jpg"};
  images[1] = {"B", true, 32.5, 12.5, 100, 40, 1, false, "b.jpg"};
  images[2] = {"C", false, 0, 0, 10, 10, 0, false, "c.jpg"};     // hidden
  images[3] = {"D", true, 5, 5, 0.4, 10, 0, true, "d.gif"};      // rounds to no width
  images[4] = {"E", true, -3.5, 1, 7.5, 2.5, 1, true, "e.gif"};  // same zIndex as B, later in the file
  const auto items = ClientPictureItems(images);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].image->id, "B");
  EXPECT_EQ(items[0].rect, (Rect{32, 12, 132, 52}));
  EXPECT_EQ(items[1].image->id, "E");
  // Position and size are rounded separately and then added. The top is 1 and the height 2.5
  // becomes 2, so the bottom is 3; rounding the sum 3.5 would give 4. Across, -3.5 becomes -4 and
  // 7.5 becomes 8, which puts the right edge at 4.
  EXPECT_EQ(items[1].rect, (Rect{-4, 1, 4, 3}));
  EXPECT_EQ(items[2].image->id, "A");
}

TEST(ClientPicture, StepsAreIntervalsFromTheActionStart) {
  // The first step happens at once, so step n falls at (n - 1) intervals: step 7 at 50 ms comes at
  // 300. Step 0 gives 0 too, not a negative time.
  EXPECT_EQ(StepTimeMs(0, 100), 0);
  EXPECT_EQ(StepTimeMs(1, 100), 0);
  EXPECT_EQ(StepTimeMs(2, 100), 100);
  EXPECT_EQ(StepTimeMs(7, 50), 300);
}

TEST(ClientPicture, ConfigCarriesStackingFillFileAndColour) {
  // The second image carries only an id, which shows what absent attributes read as. The colour
  // mixes letter case because hex digits count in both.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><theme ver=\"1\" GUID=\"00\">\r\n"
      "<Scene Type=\"1\" BackGroupColor=\"#4080fF\">\r\n<Normal>\r\n"
      "<JPG id=\"E1\" zIndex=\"7\" visible=\"true\" tile=\"true\" left=\"1\" top=\"2\" width=\"3\" "
      "height=\"4\" SourcePath=\"E000009.JPG\"/>\r\n<GIF "
      "id=\"E2\"/>\r\n</Normal>\r\n</Scene>\r\n</theme>\r\n";
  std::string error;
  auto cfg = CRuntimeConfigReader::Parse(text, "Config.pvs", error);
  ASSERT_TRUE(cfg) << error;
  EXPECT_EQ(cfg->backColor, 0x4080FFu);
  ASSERT_EQ(cfg->images.size(), 2u);
  EXPECT_EQ(cfg->images[0].zIndex, 7);
  EXPECT_TRUE(cfg->images[0].tile);
  EXPECT_EQ(cfg->images[0].source, "E000009.JPG");
  EXPECT_FALSE(cfg->images[1].tile);
  EXPECT_EQ(cfg->images[1].source, "");

  // One value is too short, one has a letter that is no hex digit, one has seven characters but no
  // "#", and one is empty. None of them makes the parse fail; only the colour falls back.
  for (const char* bad : {"#12345", "#12345G", "4080FF0", ""}) {
    std::string t = text;
    t.replace(t.find("#4080fF"), 7, bad);
    auto c = CRuntimeConfigReader::Parse(t, "Config.pvs", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->backColor, 0xFFFFFFu) << bad;  // the client's default window colour
  }
}

}  // namespace
}  // namespace pelio
