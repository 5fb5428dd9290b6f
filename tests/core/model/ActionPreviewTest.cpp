/*
 * Plays an action's time line and its GIF images by calling the tick functions by hand, so no test
 * waits for a real timer. Setting the playing flag sends a hint through the document to a
 * registered view, which starts or stops the preview; each tick then moves the action's time and
 * sends a hint that the view records. The tests compare those recorded times and the time left
 * after stopping. The GIF test registers no such view and steps the animations directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/PelioSceneDoc.h"
#include "imaging/GifAnimation.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/ActionPreview.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "support/MediaFixtures.h"
#include "support/SceneBuilder.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

// Stands in for the canvas: follows the playing flag the way its hint handling does and
// records every time shown.
class PreviewDriver : public IDocView {
 public:
  // SetPlaying reaches the preview only through this registration, so the driver must exist before
  // playback starts. The document must outlive the driver, whose destructor unregisters it.
  explicit PreviewDriver(CPelioSceneDoc& doc) : doc_(doc) { doc_.AddView(this); }
  ~PreviewDriver() override { doc_.RemoveView(this); }

  void OnUpdate(IDocView*, Hint hint, CSceneObject* object) override {
    // Bringing back the old time at a stop raises this hint too, so a restored time appears in the
    // list like a played one.
    if (hint == Hint::ActionTimeChanged) times.push_back(static_cast<CAction*>(object)->CurrentTime());
    if (hint != Hint::ActionPlayingChanged) return;
    auto* action = static_cast<CAction*>(object);
    if (action->IsPlaying())
      preview.Start(*action);
    else
      preview.Stop(*action);
  }

  CActionPreview preview;
  std::vector<int> times;

 private:
  CPelioSceneDoc& doc_;
};

struct PreviewTest : ::testing::Test {
  void SetUp() override {
    doc = test::MakeOpenDoc();
    action = doc->GetActionList()->AddAction();
    auto* element = test::AddPicture(*doc, "a", 10, 10);
    CSceneImage* first = action->AddImage(element);
    // The latest keyframe among all the action's images ends the run: 5 here, although the second
    // image has none after 0.
    first->AddKeyFrame(5);
    action->AddImage(element);  // keyframe at 0 only
    doc->SelectObject(action);
    // Set before any driver listens, so it is not recorded. Being neither 0 nor 5, it can be told
    // from both ends of the run when it is restored.
    action->SetCurrentTime(3);
  }

  std::unique_ptr<CPelioSceneDoc> doc;
  CAction* action = nullptr;
};

TEST_F(PreviewTest, LoopingRunsToTheLastKeyframeAndStartsAgainAtZero) {
  action->SetLoopAnimation(true);
  PreviewDriver driver(*doc);
  action->SetPlaying(true);
  ASSERT_TRUE(driver.preview.IsRunning());
  EXPECT_TRUE(driver.times.empty()) << "the shown time waits for the first tick";
  for (int i = 0; i < 8; ++i) driver.preview.Tick(doc->GetCurrentAction());
  EXPECT_EQ(driver.times, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2}));
  EXPECT_TRUE(action->IsPlaying());
  action->SetPlaying(false);
  EXPECT_EQ(action->CurrentTime(), 3) << "the time shown before the start comes back";
}

// Ticks one to five show 1 to 5. The sixth has no keyframe left to run to, so it clears the
// playing flag, and the restored 3 becomes the last entry.
TEST_F(PreviewTest, WithoutLoopingTheTickAfterTheLastKeyframeStopsAndRestoresTheTime) {
  PreviewDriver driver(*doc);
  action->SetPlaying(true);
  for (int i = 0; i < 6; ++i) driver.preview.Tick(doc->GetCurrentAction());
  EXPECT_FALSE(action->IsPlaying());
  EXPECT_FALSE(driver.preview.IsRunning());
  EXPECT_EQ(driver.times, (std::vector<int>{1, 2, 3, 4, 5, 3}));
  EXPECT_EQ(action->CurrentTime(), 3);
}

// With the last keyframe at 0 a looping run shows 0 on every tick, while a run without looping
// ends on its first tick and the second tick adds nothing.
TEST_F(PreviewTest, KeyframesOnlyAtZero) {
  for (bool loop : {true, false}) {
    auto* still = doc->GetActionList()->AddAction();
    still->AddImage(test::AddPicture(*doc, "s", 4, 4));
    still->SetLoopAnimation(loop);
    doc->SelectObject(still);
    PreviewDriver driver(*doc);
    still->SetPlaying(true);
    driver.preview.Tick(doc->GetCurrentAction());
    driver.preview.Tick(doc->GetCurrentAction());
    if (loop) {
      EXPECT_EQ(driver.times, (std::vector<int>{0, 0}));
      EXPECT_TRUE(still->IsPlaying());
      // A looping run does not end by itself, so it is stopped while its driver is still
      // registered.
      still->SetPlaying(false);
    } else {
      EXPECT_EQ(driver.times, (std::vector<int>{0})) << "stopped after the first interval";
      EXPECT_FALSE(still->IsPlaying());
    }
  }
}

TEST_F(PreviewTest, ATickWithoutCurrentActionDoesNothing) {
  PreviewDriver driver(*doc);
  action->SetPlaying(true);
  driver.preview.Tick(nullptr);
  EXPECT_EQ(driver.preview.GetCounter(), 0);
  EXPECT_TRUE(driver.times.empty());
}

// After one tick the time is 1. Abandon drops the saved time, so the later stop leaves 1 in place
// instead of bringing back 3.
TEST_F(PreviewTest, AbandonRestoresNothing) {
  PreviewDriver driver(*doc);
  action->SetPlaying(true);
  driver.preview.Tick(action);
  driver.preview.Abandon();
  EXPECT_FALSE(driver.preview.IsRunning());
  action->SetPlaying(false);
  EXPECT_EQ(action->CurrentTime(), 1);
}

TEST_F(PreviewTest, TheTimeTimerNeverRunsFasterThanTheSmallestInterval) {
  struct Case {
    int stored;
    int period;
  };
  // Periods below 10 are raised to 10, zero and negative ones included: 9 and -5 both give 10,
  // while 10 itself passes unchanged.
  for (Case c : {Case{100, 100}, Case{500, 500}, Case{10, 10}, Case{9, 10}, Case{0, 10}, Case{-5, 10}}) {
    action->AssignAnimationInterval(c.stored);
    EXPECT_EQ(CActionPreview::TimeTickMs(*action), c.period) << c.stored;
    EXPECT_EQ(action->GetAnimationInterval(), c.stored) << "the stored value stays";
  }
}

TEST(PreviewAnimationTest, GifImagesRunTheirFramesOnlyWhilePlaying) {
  test::TempDir dir;
  test::GifRecipe recipe;
  recipe.width = 4;
  recipe.height = 2;
  recipe.palette = {{255, 0, 0}, {0, 0, 255}};
  recipe.frames = {test::SolidGifFrame(0, 0, 4, 2, 0, 50), test::SolidGifFrame(0, 0, 4, 2, 1, 50)};
  const std::string gif = dir.File("run.gif");
  ASSERT_TRUE(test::WriteGif(gif, recipe));
  const std::string jpeg = dir.File("still.jpg");
  ASSERT_TRUE(test::WriteJpeg(jpeg, 3, 3, {0, 255, 0}));

  auto doc = test::MakeOpenDoc();
  CAction* action = doc->GetActionList()->AddAction();
  auto* animated = static_cast<CImageElement*>(doc->GetElementsLibrary()->Import(gif));
  auto* still = static_cast<CImageElement*>(doc->GetElementsLibrary()->Import(jpeg));
  ASSERT_TRUE(animated && still);
  CSceneImage* moving = action->AddImage(animated);
  CSceneImage* fixed = action->AddImage(still);
  // Pulls the GIF away from where AddImage put it, so a repaint rectangle that took in the still
  // picture would not pass as the GIF's own.
  moving->MoveTo(moving->GetViewRect().left - 40, moving->GetViewRect().top);

  // An empty rectangle means there is nothing to repaint.
  EXPECT_EQ(CActionPreview::StepAnimations(*action), Rect{}) << "nothing runs before the preview";
  action->SetPlaying(true);
  ASSERT_NE(moving->GetAnimation(), nullptr);
  EXPECT_EQ(fixed->GetAnimation(), nullptr) << "a still picture gets no animation";

  // Frames of 50 hundredths change every fifth tick; only the GIF's rectangle is repainted.
  std::vector<int> shown;
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(CActionPreview::StepAnimations(*action), moving->GetViewRect());
    shown.push_back(moving->GetAnimation()->GetSelectedFrame());
  }
  // The first step shows frame 0 without advancing, so the changes fall on steps 6 and 11, the
  // latter wrapping round to frame 0.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}));
  action->SetPlaying(false);
  EXPECT_EQ(moving->GetAnimation(), nullptr);
}

}  // namespace
}  // namespace pelio
