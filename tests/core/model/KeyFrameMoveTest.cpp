// Moving and copying a keyframe in time: the refused times, the tween flags and segments
// afterwards, what the image shows, the hints, and undo and redo restoring the keyframe
// list exactly (deleted keyframes and list order included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/UndoManager.h"
#include "model/ActionList.h"
#include "model/SceneImage.h"
#include "support/RecordingView.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

struct Frame {
  int time;
  int left;
  bool animate = false;
  bool deleted = false;
};

class KeyFrameMoveTest : public ::testing::Test {
 public:
  KeyFrameMoveTest() : doc(test::MakeOpenDoc()), view(doc.get()) {}

  // A fresh project with one image whose keyframe list is as a project file would hold
  // it: nothing recorded, nothing modified.
  void Build(const std::vector<Frame>& frames, int time = 0) {
    doc->OpenEmptyProject();
    doc->SetLoading(true);
    CImageElement* pic = test::AddPicture(*doc, "p", 100, 50);
    action = doc->GetActionList()->AddAction();
    image = action->AddImage(pic);
    for (const Frame& f : frames) {
      CKeyFrame* k = f.time == 0 ? image->KeyFrameAt(0) : image->AddKeyFrame(f.time);
      ASSERT_NE(k, nullptr);
      k->SetLeft(f.left);
      k->SetAnimate(f.animate);
    }
    for (const Frame& f : frames)
      if (f.deleted) image->FindKeyFrame(f.time)->SetDeletedFlag(true);
    action->SetCurrentTime(time);
    doc->SetLoading(false);
    doc->SetModifiedFlag(false);
    view.Clear();
  }

  // The whole list in raw order, e.g. "0:0A 10:100 15:7x" (A tween, x deleted).
  std::string Raw() const {
    std::string out;
    for (int i = 0; i < image->RawKeyFrameCount(); ++i) {
      const CKeyFrame* k = image->RawKeyFrameAt(i);
      if (!out.empty()) out += ' ';
      out += std::to_string(k->GetTime()) + ":" + std::to_string(k->GetLeft()) + (k->GetAnimate() ? "A" : "") +
             (k->IsDeleted() ? "x" : "");
    }
    return out;
  }

  CUndoManager& Undo() { return *doc->GetUndoManager(); }

  std::unique_ptr<CPelioSceneDoc> doc;
  test::RecordingView view;
  CAction* action = nullptr;
  CSceneImage* image = nullptr;
};

TEST_F(KeyFrameMoveTest, MovesKeepTheListSortedAndUndoRestoresItExactly) {
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    int from, to;
    const char* after;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"later", {{0, 0, true}, {10, 100}}, 10, 20, "0:0A 20:100"},
      {"earlier", {{0, 0, true}, {10, 100}}, 10, 3, "0:0A 3:100"},
      {"past another", {{0, 0}, {10, 100, true}, {20, 200}}, 10, 30, "0:0 20:200 30:100A"},
      {"before another", {{0, 0}, {10, 100}, {20, 200, true}}, 20, 5, "0:0 5:200A 10:100"},
      {"to the last unit", {{0, 0}, {10, 100}}, 10, 599, "0:0 599:100"},
      {"past deleted ones", {{0, 0}, {5, 50, false, true}, {8, 80, false, true}, {10, 100}}, 10, 6,
       "0:0 5:50x 6:100 8:80x"},
      {"onto a deleted one's time", {{0, 0}, {5, 50, false, true}, {10, 100}}, 10, 5, "0:0 5:50x 5:100"},
      {"onto time 0", {{0, 0}, {10, 100}}, 10, 0, ""},
      {"the keyframe at 0", {{0, 0}, {10, 100}}, 0, 5, ""},
      {"onto another keyframe", {{0, 0}, {10, 100}, {20, 200}}, 10, 20, ""},
      {"past the last unit", {{0, 0}, {10, 100}}, 10, 600, ""},
      {"before the first unit", {{0, 0}, {10, 100}}, 10, -1, ""},
      {"onto itself", {{0, 0}, {10, 100}}, 10, 10, ""},
      {"no keyframe there", {{0, 0}, {10, 100}}, 7, 12, ""},
      {"a deleted keyframe", {{0, 0}, {10, 100, false, true}}, 10, 12, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.frames);
    const std::string before = Raw();
    const int steps = Undo().UndoStepCount();
    const bool ok = image->MoveKeyFrame(c.from, c.to);
    EXPECT_EQ(ok, *c.after != '\0');
    if (!ok) {
      EXPECT_EQ(Raw(), before);
      EXPECT_EQ(Undo().UndoStepCount(), steps);
      EXPECT_TRUE(view.Hints().empty());
      EXPECT_FALSE(doc->IsModified());
      continue;
    }
    EXPECT_EQ(Raw(), c.after);
    EXPECT_EQ(Undo().UndoStepCount(), steps + 1);
    EXPECT_TRUE(doc->IsModified());
    doc->UndoStep();
    EXPECT_EQ(Raw(), before);
    EXPECT_FALSE(doc->IsModified());
    doc->RedoStep();
    EXPECT_EQ(Raw(), c.after);
    doc->UndoStep();
    EXPECT_EQ(Raw(), before);
  }
}

TEST_F(KeyFrameMoveTest, UndoingAMoveAfterUndoneAdditionsKeepsTheListSorted) {
  // Additions undone after the move leave deleted keyframes in the list, on both sides of
  // the moved keyframe's old place.
  Build({{0, 0}, {10, 100}, {30, 300}});
  ASSERT_TRUE(image->MoveKeyFrame(10, 20));
  for (int t : {5, 10, 12}) {
    image->AddKeyFrame(t);
    doc->UndoStep();
  }
  EXPECT_EQ(Raw(), "0:0 5:0x 10:0x 12:0x 20:100 30:300");
  doc->UndoStep();
  EXPECT_EQ(Raw(), "0:0 5:0x 10:100 10:0x 12:0x 30:300");
  doc->RedoStep();
  EXPECT_EQ(Raw(), "0:0 5:0x 10:0x 12:0x 20:100 30:300");
}

TEST_F(KeyFrameMoveTest, TweensFollowTheKeyFrameThatStartsEachSegment) {
  // A tween from 0 to 10 and one from 10 to 20; the middle keyframe moves to 15.
  Build({{0, 0, true}, {10, 100, true}, {20, 300}});
  ASSERT_TRUE(image->MoveKeyFrame(10, 15));
  // Both segments keep their tweens, now 0..15 and 15..20.
  EXPECT_TRUE(image->CanDeleteTween(12));
  EXPECT_TRUE(image->CanDeleteTween(17));
  EXPECT_FALSE(image->CanCreateTween(12));
  EXPECT_FALSE(image->CanDeleteTween(20));
  action->SetCurrentTime(12);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 100 * 12 / 15);
  action->SetCurrentTime(17);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 100 + 200 * 2 / 5);

  // Moving the tween's start past the end: the segments are 0..20 and 20..30, neither
  // with a tween; the moved keyframe is the last and starts no segment.
  Build({{0, 0}, {10, 100, true}, {20, 300}});
  ASSERT_TRUE(image->MoveKeyFrame(10, 30));
  EXPECT_TRUE(image->CanCreateTween(5));
  EXPECT_TRUE(image->CanCreateTween(25));
  EXPECT_FALSE(image->CanDeleteTween(25));
  EXPECT_FALSE(image->CanCreateTween(35));
  EXPECT_FALSE(image->CanDeleteTween(35));
  action->SetCurrentTime(25);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 300);
  action->SetCurrentTime(30);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 100);
  // Undo gives the tween its segment back.
  doc->UndoStep();
  EXPECT_TRUE(image->CanDeleteTween(15));
}

TEST_F(KeyFrameMoveTest, TheImageShowsItsStateAtTheActionsTimeAfterEveryStep) {
  Build({{0, 0}, {10, 100}}, 15);
  ASSERT_EQ(image->GetCurrentState().GetLeft(), 100);
  ASSERT_TRUE(image->MoveKeyFrame(10, 20));
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 0);
  EXPECT_EQ(image->GetCurrentState().GetTime(), 15);
  EXPECT_EQ(view.HintsFor(image), (std::vector<int>{112}));
  view.Clear();
  doc->UndoStep();
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 100);
  EXPECT_EQ(image->GetCurrentState().GetTime(), 15);
  // The step tells the views about the image and selects it, as a keyframe change does.
  EXPECT_EQ(doc->GetCurrentObject(), image);
  const std::vector<int> hints = view.HintsFor(image);
  EXPECT_NE(std::find(hints.begin(), hints.end(), 112), hints.end());
  doc->RedoStep();
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 0);
}

TEST_F(KeyFrameMoveTest, CopiesTakeEverythingOfTheSourceAndTimeZeroCanBeCopied) {
  Build({{0, 0, true}, {10, 100}});
  CKeyFrame* source = image->FindKeyFrame(0);
  source->SetVisible(false);
  source->SetHoriStretch(2);
  CKeyFrame* copy = image->CopyKeyFrame(0, 20);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Raw(), "0:0A 10:100 20:0A");
  EXPECT_FALSE(copy->GetVisible());
  EXPECT_EQ(copy->GetHoriStretch(), 2);
  ASSERT_EQ(Undo().UndoStepCount(), 1);
  EXPECT_EQ(image->CopyKeyFrame(10, 20), nullptr);  // taken
  EXPECT_EQ(image->CopyKeyFrame(10, 0), nullptr);
  EXPECT_EQ(image->CopyKeyFrame(10, 600), nullptr);
  EXPECT_EQ(image->CopyKeyFrame(7, 30), nullptr);  // no keyframe to copy
  EXPECT_EQ(Undo().UndoStepCount(), 1);
  doc->UndoStep();
  EXPECT_EQ(Raw(), "0:0A 10:100 20:0Ax");
  EXPECT_FALSE(image->HasKeyFrameAt(20));
  doc->RedoStep();
  EXPECT_TRUE(image->HasKeyFrameAt(20));
}

}  // namespace
}  // namespace pelio
