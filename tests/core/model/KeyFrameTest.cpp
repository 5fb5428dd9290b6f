// Keyframes, their evaluation, and the geometry edits of scene images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/UndoManager.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneImage.h"
#include "support/RecordingView.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

using test::AddPicture;
using test::RecordingView;

// Checks how a scene image keeps its keyframes, works out its state between them and answers edits
// of position, size, visibility and anchors. The fixture puts one 100 x 50 picture into one
// action, centred in the 310 x 230 design area at left 105 and top 90. Edits go through the image
// or its action; the checks read the live keyframes as text, the state evaluated for one time, and
// the undo entries and view hints left behind.
class KeyFrameTest : public ::testing::Test {
 public:
  KeyFrameTest() : doc(test::MakeOpenDoc()), view(doc.get()) {
    pic = AddPicture(*doc, "p", 100, 50);
    action = doc->GetActionList()->AddAction();
    image = action->AddImage(pic);
    view.Clear();
  }

  CUndoManager& Undo() { return *doc->GetUndoManager(); }
  // Keyframe times and left positions of the live keyframes, e.g. "0:105 10:30".
  std::string Frames() const {
    std::string out;
    for (int i = 0; i < image->KeyFrameCount(); ++i) {
      const CKeyFrame* k = image->KeyFrameAt(i);
      if (!out.empty()) out += ' ';
      out += std::to_string(k->GetTime()) + ":" + std::to_string(k->GetLeft());
    }
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the document exists before the
  // view is attached to it and outlives it.
  std::unique_ptr<CPelioSceneDoc> doc;
  RecordingView view;
  // The document owns these three, so a test that calls OpenEmptyProject has to fetch them again
  // before using them.
  CImageElement* pic;
  CAction* action;
  CSceneImage* image;
};

struct FrameSetup {
  int time;
  int left;
  bool animate;
  bool visible;
};

struct EvalCase {
  std::vector<FrameSetup> frames;
  int t;
  int left;
  bool visible;
};

// The state at t is the earlier keyframe's value plus the tweened share, with the division
// truncated: from 0 to -100 over 3 frames, t=1 gives -33, where rounding down would give -34. In
// the last case the difference is -4000000000 and the share -3993322203, so the steps on the way
// to -1993322203 do not fit in 32 bits.
TEST_F(KeyFrameTest, EvaluateAtInterpolatesTweensInIntegersAndStepsEverythingElse) {
  const std::vector<EvalCase> cases = {
      {{{0, 0, true, true}, {10, 100, false, true}}, 3, 30, true},
      {{{0, 0, true, true}, {3, 100, false, true}}, 1, 33, true},
      {{{0, 0, true, true}, {3, -100, false, true}}, 1, -33, true},  // toward zero
      {{{0, 0, true, true}, {10, 100, false, false}}, 9, 90, true},  // visibility steps
      {{{0, 0, true, true}, {10, 100, false, false}}, 10, 100, false},
      {{{0, 0, false, true}, {10, 100, false, true}}, 5, 0, true},     // no tween
      {{{0, 0, true, true}, {10, 100, false, true}}, 599, 100, true},  // after the last
      {{{0, 2000000000, true, true}, {599, -2000000000, false, true}}, 598, -1993322203, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "t=" << c.t << " to left " << c.left);
    doc->OpenEmptyProject();
    pic = AddPicture(*doc, "p", 100, 50);
    image = doc->GetBackground()->AddImage(pic);
    for (const auto& f : c.frames) {
      // The image starts with a keyframe at 0 and AddKeyFrame refuses a time already taken, so
      // that one is fetched, not added.
      CKeyFrame* k = f.time == 0 ? image->KeyFrameAt(0) : image->AddKeyFrame(f.time);
      ASSERT_NE(k, nullptr);
      k->SetLeft(f.left);
      k->SetAnimate(f.animate);
      k->SetVisible(f.visible);
    }
    view.Clear();
    image->EvaluateAt(c.t);
    EXPECT_EQ(image->GetCurrentState().GetLeft(), c.left);
    EXPECT_EQ(image->GetCurrentState().GetVisible(), c.visible);
    EXPECT_EQ(image->GetCurrentState().GetTime(), c.t);
    EXPECT_EQ(view.Hints(), (std::vector<int>{112}));
  }
}

// Valid times run from 0 to 599. The order of the cases matters: 599 is accepted once and then
// refused because it is taken, and 0 is taken from the start.
TEST_F(KeyFrameTest, AddKeyFrameAcceptsOnlyFreeTimesInRange) {
  struct Case {
    int t;
    bool ok;
  };
  for (Case c :
       std::vector<Case>{{600, false}, {-1, false}, {599, true}, {599, false}, {0, false}, {7, true}}) {
    SCOPED_TRACE(c.t);
    view.Clear();
    CKeyFrame* k = image->AddKeyFrame(c.t);
    EXPECT_EQ(k != nullptr, c.ok);
    EXPECT_EQ(view.Hints(), c.ok ? std::vector<int>{112} : std::vector<int>{});
    if (k) {
      EXPECT_EQ(view.events[0].object, k);
    }
  }
  EXPECT_EQ(Frames(), "0:105 7:105 599:105");
}

// The keyframe at 10 is added after the one at 20, so left 105 instead of 200 proves that the copy
// comes from the nearest earlier time. The stretch comes along, the tween flag does not.
TEST_F(KeyFrameTest, AddKeyFrameCopiesTheKeyFrameBeforeWithoutTween) {
  CKeyFrame* k0 = image->KeyFrameAt(0);
  k0->SetAnimate(true);
  k0->SetHoriStretch(2);
  CKeyFrame* k20 = image->AddKeyFrame(20);
  k20->SetLeft(200);
  CKeyFrame* k10 = image->AddKeyFrame(10);
  EXPECT_EQ(k10->GetLeft(), 105);
  EXPECT_FALSE(k10->GetAnimate());
  EXPECT_EQ(k10->GetHoriStretch(), 2);
  EXPECT_EQ(Frames(), "0:105 10:105 20:200");
  // The image is not re-evaluated by adding.
  EXPECT_EQ(image->GetCurrentState().GetTime(), 0);
}

// Removal only marks the keyframe: the raw list keeps it, while its time becomes free for a new
// one. The final raw count of 4 is 0, 5, the removed 10 and its replacement.
TEST_F(KeyFrameTest, RemoveKeyFrameKeepsTimeZeroAndFreesTheTimeAgain) {
  EXPECT_FALSE(image->RemoveKeyFrame(0));
  EXPECT_FALSE(image->RemoveKeyFrame(600));
  EXPECT_FALSE(image->RemoveKeyFrame(10));
  image->AddKeyFrame(5)->SetLeft(5);
  image->AddKeyFrame(10)->SetLeft(10);
  // With the action at 10, removing that keyframe must re-evaluate the image there, and it falls
  // back to left 5.
  action->SetCurrentTime(10);
  view.Clear();
  EXPECT_TRUE(image->RemoveKeyFrame(10));
  EXPECT_EQ(view.Hints(), (std::vector<int>{112, 112}));
  EXPECT_EQ(image->GetCurrentState().GetTime(), 10);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 5);
  EXPECT_FALSE(image->HasKeyFrameAt(10));
  CKeyFrame* again = image->AddKeyFrame(10);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetLeft(), 5);
  EXPECT_EQ(image->RawKeyFrameCount(), 4);
  EXPECT_EQ(image->GetLastKeyFrameTime(), 10);
}

// A tween is stored as the animate flag of the keyframe that starts the segment, so times 0, 3 and
// 5 all act on the keyframe at 0. From 10 on no later keyframe follows, so there is nothing to
// tween towards.
TEST_F(KeyFrameTest, TweensBelongToTheSegmentUnderTheTime) {
  image->AddKeyFrame(10)->SetLeft(100);
  struct Case {
    int t;
    bool canCreate;
  };
  for (Case c : std::vector<Case>{{0, true}, {5, true}, {10, false}, {50, false}}) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(image->CanCreateTween(c.t), c.canCreate);
    EXPECT_FALSE(image->CanDeleteTween(c.t));
  }
  EXPECT_FALSE(image->CreateTween(10));
  view.Clear();
  EXPECT_TRUE(image->CreateTween(5));
  EXPECT_TRUE(image->KeyFrameAt(0)->GetAnimate());
  // The action still stands at 0, where left is 105, so 103 shows that the image was evaluated at
  // the time passed in: 105 + (-5 * 5 / 10) = 105 - 2.
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 103);
  EXPECT_EQ(view.Hints(), (std::vector<int>{112, 112}));
  EXPECT_TRUE(image->CanDeleteTween(0));
  EXPECT_FALSE(image->CanCreateTween(0));

  int entries = Undo().GetEntryCount();
  EXPECT_TRUE(image->CreateTween(3));  // already a tween: nothing recorded
  EXPECT_EQ(Undo().GetEntryCount(), entries);
  EXPECT_TRUE(image->DeleteTween(3));
  EXPECT_FALSE(image->KeyFrameAt(0)->GetAnimate());
  Undo().Undo();
  EXPECT_TRUE(image->KeyFrameAt(0)->GetAnimate());
}

TEST_F(KeyFrameTest, MovingAtATimeWithoutKeyFrameAddsOneAndResizingKeepsTheKeyFrames) {
  image->AddKeyFrame(10)->SetLeft(100);
  action->SetCurrentTime(5);
  int steps = Undo().UndoStepCount();
  image->MoveTo(20, 30);
  EXPECT_EQ(Frames(), "0:105 5:20 10:100");
  EXPECT_EQ(Undo().UndoStepCount(), steps + 1);

  doc->OpenEmptyProject();
  pic = AddPicture(*doc, "p", 100, 50);
  action = doc->GetActionList()->AddAction();
  image = action->AddImage(pic);
  image->AddKeyFrame(10)->SetLeft(100);
  action->SetCurrentTime(5);
  // A resize that also moves pins the new position at the time shown, as a move does; the
  // keyframe that governs the time (here the start of a segment) stays where it was.
  image->SetRect(20, 30, 40, 0);
  EXPECT_EQ(Frames(), "0:105 5:20 10:100");
  EXPECT_EQ(image->GetWidth(), 40);
  EXPECT_EQ(image->GetHeight(), 1);
  EXPECT_EQ(image->GetCurrentState().GetTime(), 5);

  // The whole edit is one step.
  Undo().Undo();
  EXPECT_EQ(Frames(), "0:105 10:100");
  EXPECT_EQ(image->GetWidth(), 100);
  EXPECT_EQ(image->GetCurrentState().GetTime(), 5);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 105);
  Undo().Redo();
  EXPECT_EQ(Frames(), "0:105 5:20 10:100");
  EXPECT_EQ(image->GetWidth(), 40);
}

// The rectangle starts at the position already shown, so SetRect takes it as a pure resize. A
// keyframe added here would appear as 5:103.
TEST_F(KeyFrameTest, ResizingInsideATweenChangesOnlyTheSize) {
  image->AddKeyFrame(10)->SetLeft(100);
  ASSERT_TRUE(image->CreateTween(0));
  action->SetCurrentTime(5);
  const Rect shown = image->GetViewRect();
  ASSERT_EQ(image->GetCurrentState().GetLeft(), 103);  // halfway from 105 to 100
  image->SetRect(shown.left, shown.top, 60, 20);
  EXPECT_EQ(Frames(), "0:105 10:100");
  EXPECT_EQ(image->GetWidth(), 60);
  EXPECT_EQ(image->GetCurrentState().GetTime(), 5);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 103);
  // The check box afterwards hides the image from the time shown, not from the start.
  image->SetVisible(false);
  EXPECT_TRUE(image->FindKeyFrame(0)->GetVisible());
  EXPECT_FALSE(image->FindKeyFrame(5)->GetVisible());
}

// SetRect, MoveTo and GetViewRect include the design origin, GetRect and the keyframes do not:
// left 105 with origin 100 is 205 in the view, and MoveTo(110, 210) stores 10 and 10.
TEST_F(KeyFrameTest, SetRectWorksInViewCoordinatesAndIgnoresNoChange) {
  doc->SetDesignOrigin(100, 200);
  Rect r = image->GetViewRect();
  EXPECT_EQ(r, (Rect{205, 290, 305, 340}));
  int entries = Undo().GetEntryCount();
  image->SetRect(r.left, r.top, 100, 50);
  EXPECT_EQ(Undo().GetEntryCount(), entries);
  view.Clear();
  image->MoveTo(110, 210);
  EXPECT_EQ(image->GetRect(), (Rect{10, 10, 110, 60}));
  EXPECT_EQ(Frames(), "0:10");
  EXPECT_EQ(view.HintsFor(image), (std::vector<int>{112}));
}

// Hiding at 5 adds a keyframe with the interpolated left of 50 and keeps the tween on, so the path
// from 0 to 100 stays the same on both sides of the split. A plain AddKeyFrame would copy left 0
// and clear the tween.
TEST_F(KeyFrameTest, VisibilityInsideATweenSplitsItAtTheShownPosition) {
  image->KeyFrameAt(0)->SetLeft(0);
  image->KeyFrameAt(0)->SetAnimate(true);
  image->AddKeyFrame(10)->SetLeft(100);
  action->SetCurrentTime(5);
  image->SetVisible(false);
  ASSERT_TRUE(image->HasKeyFrameAt(5));
  EXPECT_EQ(Frames(), "0:0 5:50 10:100");
  const CKeyFrame* k = image->KeyFrameAt(1);
  EXPECT_FALSE(k->GetVisible());
  EXPECT_TRUE(k->GetAnimate());
  EXPECT_FALSE(image->IsVisibleNow());

  // At a keyframe's own time the keyframe itself changes.
  int entries = Undo().GetEntryCount();
  image->SetVisible(true);
  EXPECT_EQ(Undo().GetEntryCount(), entries + 2);
  EXPECT_TRUE(image->KeyFrameAt(1)->GetVisible());
  image->SetVisible(true);
  EXPECT_EQ(Undo().GetEntryCount(), entries + 2);
}

// Unlike a visibility change, an anchor change adds a plain copy of the earlier keyframe, with
// left 0 and no tween, so the shown position jumps from 50 to 0.
TEST_F(KeyFrameTest, AnchorsAtATimeWithoutKeyFrameAddOneFromTheKeyFrameBefore) {
  image->KeyFrameAt(0)->SetLeft(0);
  image->KeyFrameAt(0)->SetAnimate(true);
  image->AddKeyFrame(10)->SetLeft(100);
  action->SetCurrentTime(5);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 50);
  image->SetHoriAnchor(1);
  EXPECT_EQ(Frames(), "0:0 5:0 10:100");
  EXPECT_EQ(image->KeyFrameAt(1)->GetHoriStretch(), 1);
  EXPECT_FALSE(image->KeyFrameAt(1)->GetAnimate());
  // From now on the image shows the earlier keyframe's position.
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 0);
  EXPECT_EQ(image->GetHoriAnchor(), 1);
  // The keyframe at 5 exists by now, so this anchor goes into it. The two undos take back this
  // change first, then the horizontal anchor together with the added keyframe.
  image->SetVertAnchor(2);
  EXPECT_EQ(image->KeyFrameAt(1)->GetVertStretch(), 2);
  EXPECT_EQ(image->KeyFrameCount(), 3);
  EXPECT_EQ(image->GetVertAnchor(), 2);
  Undo().Undo();
  Undo().Undo();
  EXPECT_EQ(Frames(), "0:0 10:100");
  EXPECT_EQ(image->GetHoriAnchor(), 0);
}

// With the image at (10, 20) in the view and 100 x 50 in size, the last point inside is (109, 69).
TEST_F(KeyFrameTest, HitTestExcludesRightAndBottomEdgesAndHiddenImages) {
  doc->SetDesignOrigin(10, 20);
  image->MoveTo(10, 20);  // design (0, 0), 100 x 50
  struct Case {
    Point p;
    bool hit;
  };
  for (Case c : std::vector<Case>{
           {{10, 20}, true}, {{109, 69}, true}, {{110, 30}, false}, {{50, 70}, false}, {{9, 30}, false}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(image->HitTest(c.p), c.hit);
  }
  image->SetVisible(false);
  EXPECT_FALSE(image->HitTest({50, 30}));
}

struct FitCase {
  int w, h;
  Rect expected;
};

// A picture too large in one direction is scaled by the tighter ratio and centred, with fractions
// dropped: 620 x 230 becomes 310 x 115 with top (230 - 115) / 2 = 57, and 311 x 100 becomes 310 x
// 99. The design origin must not show in the result.
TEST_F(KeyFrameTest, FitToDesignAreaScalesLargeImagesIn) {
  const std::vector<FitCase> cases = {
      {620, 230, {0, 57, 310, 172}},
      {310, 460, {77, 0, 232, 230}},
      {100, 100, {105, 65, 205, 165}},  // fits already
      {311, 100, {0, 65, 310, 164}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    doc->OpenEmptyProject();
    doc->SetDesignOrigin(7, 9);
    CSceneImage* img = doc->GetBackground()->AddImage(AddPicture(*doc, "p", c.w, c.h));
    doc->FitToDesignArea(img);
    EXPECT_EQ(img->GetRect(), c.expected);
  }
}

struct ResizeCase {
  const char* name;
  bool stretch;
  int anchor;
  int left, width;
  int oldWidth, newWidth;
  int expectLeft, expectWidth;
};

// When the area grows by 100, a right anchor (1) adds all of it to left, a centre anchor (2) half,
// and stretching adds it to the width instead. Shrinking from 310 to 100 would give a stretched
// width of 100 - 210 = -110, which is raised to 1. An old width of 0 leaves a centred image where
// it is.
TEST_F(KeyFrameTest, DesignAreaResizeFollowsAnchorsAndStretch) {
  const std::vector<ResizeCase> cases = {
      {"left anchor", false, 0, 105, 100, 310, 410, 105, 100},
      {"right anchor", false, 1, 105, 100, 310, 410, 205, 100},
      {"centre anchor", false, 2, 105, 100, 310, 410, 155, 100},
      {"stretch ignores the anchor", true, 1, 105, 100, 310, 410, 105, 200},
      {"stretch never below one", true, 0, 0, 100, 310, 100, 0, 1},
      {"centre from an empty area stays", false, 2, 105, 100, 0, 310, 105, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc->OpenEmptyProject();
    CSceneImage* img = doc->GetBackground()->AddImage(AddPicture(*doc, "p", c.width, 20));
    img->KeyFrameAt(0)->SetLeft(c.left);
    // Two setters share this name: the keyframe's takes the anchor number, the image's turns
    // stretching on or off.
    img->KeyFrameAt(0)->SetHoriStretch(c.anchor);
    img->SetHoriStretch(c.stretch);
    int entries = doc->GetUndoManager()->GetEntryCount();
    img->OnDesignAreaResized(c.oldWidth, 230, c.newWidth, 230);
    EXPECT_EQ(img->GetCurrentState().GetLeft(), c.expectLeft);
    EXPECT_EQ(img->GetWidth(), c.expectWidth);
    EXPECT_EQ(doc->GetUndoManager()->GetEntryCount(), entries);
  }
}

TEST_F(KeyFrameTest, SelectionMovesInOneStepAndResizesOnlyAlone) {
  CSceneImage* other = action->AddImage(pic);
  action->SelectImage(image, true);
  action->SelectImage(other, false);
  int steps = Undo().UndoStepCount();
  action->MoveSelection(5, -5);
  EXPECT_EQ(Undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(image->GetRect(), (Rect{110, 85, 210, 135}));
  EXPECT_EQ(other->GetRect(), (Rect{110, 85, 210, 135}));

  action->ResizeSelected(1, 1, 1, 1);
  EXPECT_EQ(image->GetWidth(), 100);
  action->UnselectImage(other);
  // The amounts are insets of left, top, right and bottom: 110, 85, 210, 135 become 110 + 1, 85 +
  // 2, 210 + 3 and 135 - 4. The earlier call with two images selected changed and recorded
  // nothing, so two undos reach the start.
  action->ResizeSelected(1, 2, -3, 4);
  EXPECT_EQ(image->GetRect(), (Rect{111, 87, 213, 131}));
  Undo().Undo();
  Undo().Undo();
  EXPECT_EQ(image->GetRect(), (Rect{105, 90, 205, 140}));
  EXPECT_EQ(other->GetRect(), (Rect{105, 90, 205, 140}));
}

}  // namespace
}  // namespace pelio
