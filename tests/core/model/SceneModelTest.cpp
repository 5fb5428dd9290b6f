// The scene objects: setters and their rules, containers, actions and the action list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/UndoManager.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "support/RecordingView.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

using test::AddPicture;
using test::AddSound;
using test::RecordingView;

// Exercises the scene objects through an open document: setters, image containers, actions and the
// action list. A test calls the model, then looks at the resulting values, the number of undo
// entries and the hint numbers the recording view collected, which must match in order as well as
// in number. Deletion leaves objects in their raw lists with a mark, so several tests compare raw
// positions with live ones. Table-driven tests open an empty project for each row, which keeps the
// rows independent but means that objects must be fetched again.
class SceneModelTest : public ::testing::Test {
 public:
  SceneModelTest() : doc(test::MakeOpenDoc()), view(doc.get()) {}

  // These look the objects up on each call instead of keeping pointers, so they need no refresh
  // after OpenEmptyProject.
  CUndoManager& Undo() { return *doc->GetUndoManager(); }
  CActionList& Actions() { return *doc->GetActionList(); }
  CBackground& Background() { return *doc->GetBackground(); }

  std::unique_ptr<CPelioSceneDoc> doc;
  RecordingView view;
};

// A setter applied once: how many undo entries it records and what the views hear.
struct SetterCase {
  const char* name;
  // May be empty. It runs before the entries are counted and the view is cleared, so its own
  // changes do not show.
  std::function<void(SceneModelTest&, CAction*)> arrange;
  std::function<bool(SceneModelTest&, CAction*)> act;
  bool result;
  int entries;
  std::vector<int> hints;
};

// A value that equals the present one or is refused must leave no undo entry and send no hint. The
// current time and the playing state are the exception among real changes: they send a hint but
// record nothing, so undo has no step for them.
TEST_F(SceneModelTest, SettersRecordOnlyRealChangesAndBroadcastTheChangeHint) {
  const std::vector<SetterCase> cases = {
      {"rename action to same text in another case",
       [](auto&, CAction* a) { a->AssignName("Walk"); },
       [](auto&, CAction* a) {
         // Names are compared without regard to case, so WALK counts as the Walk already there.
         a->SetName("WALK");
         return true;
       },
       true,
       0,
       {}},
      {"rename to empty text",
       nullptr,
       [](auto&, CAction* a) {
         a->SetName("");
         return true;
       },
       true,
       0,
       {}},
      {"rename action",
       nullptr,
       [](auto&, CAction* a) {
         a->SetName("Jump");
         return a->GetName() == "Jump";
       },
       true,
       1,
       {122}},
      {"author change of case only",
       [](SceneModelTest& t, CAction*) { t.doc->GetSceneInfo()->SetAuthor("abc"); },
       [](SceneModelTest& t, CAction*) {
         // Author text is compared the same way, so the old spelling stays: ABC does not replace
         // abc.
         t.doc->GetSceneInfo()->SetAuthor("ABC");
         return t.doc->GetSceneInfo()->GetAuthor() == "abc";
       },
       true,
       0,
       {}},
      {"homepage",
       nullptr,
       [](SceneModelTest& t, CAction*) {
         t.doc->GetSceneInfo()->SetHomepage("http://x");
         return true;
       },
       true,
       1,
       {142}},
      {"equal colour",
       nullptr,
       [](SceneModelTest& t, CAction*) {
         // This is the colour a new project starts with, so nothing changes.
         t.Background().SetBKColor(0xFFFFFF);
         return true;
       },
       true,
       0,
       {}},
      {"colour",
       nullptr,
       [](SceneModelTest& t, CAction*) {
         t.Background().SetMsgColor(0x0000FF);
         return t.Background().GetMsgColor() == 0x0000FF;
       },
       true,
       1,
       {130}},
      {"interval below ten",
       nullptr,
       [](auto&, CAction* a) { return a->SetAnimationInterval(9); },
       false,
       0,
       {}},
      {"interval of ten",
       nullptr,
       [](auto&, CAction* a) { return a->SetAnimationInterval(10); },
       true,
       1,
       {122, 162}},
      {"equal interval",
       nullptr,
       [](auto&, CAction* a) { return a->SetAnimationInterval(100); },
       true,
       0,
       {}},
      {"loop animation",
       nullptr,
       [](auto&, CAction* a) {
         a->SetLoopAnimation(true);
         return a->GetLoopAnimation();
       },
       true,
       1,
       {122}},
      {"current time is no edit",
       nullptr,
       [](auto&, CAction* a) {
         a->SetCurrentTime(42);
         return a->CurrentTime() == 42;
       },
       true,
       0,
       {125}},
      {"current time 600 ignored",
       nullptr,
       [](auto&, CAction* a) {
         // Times run from 0 to 599; the values just outside on both sides leave the time at 0.
         a->SetCurrentTime(600);
         a->SetCurrentTime(-1);
         return a->CurrentTime() == 0;
       },
       true,
       0,
       {}},
      {"playing is no edit",
       nullptr,
       [](auto&, CAction* a) {
         a->SetPlaying(true);
         // The second call finds the action already playing, which is why one hint 126 is expected
         // rather than two.
         a->SetPlaying(true);
         return a->IsPlaying();
       },
       true,
       0,
       {126}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc->OpenEmptyProject();
    CAction* action = Actions().AddAction();
    if (c.arrange) c.arrange(*this, action);
    // Both baselines are taken after the set-up, so only act is measured.
    int before = Undo().GetEntryCount();
    view.Clear();
    EXPECT_EQ(c.act(*this, action), c.result);
    EXPECT_EQ(Undo().GetEntryCount() - before, c.entries);
    EXPECT_EQ(view.Hints(), c.hints);
  }
}

// The title follows the scene's name until the project stops being untitled; from then on the two
// can differ.
TEST_F(SceneModelTest, RenamingTheSceneRenamesTheTitleOnlyWhileUntitled) {
  doc->GetSceneInfo()->SetName("春节");
  EXPECT_EQ(doc->GetTitle(), "春节");
  doc->SetUntitled(false);
  doc->GetSceneInfo()->SetName("元宵");
  EXPECT_EQ(doc->GetTitle(), "春节");
  EXPECT_EQ(doc->GetSceneInfo()->GetName(), "元宵");
}

TEST_F(SceneModelTest, DefaultsOfANewProject) {
  EXPECT_EQ(doc->GetSceneInfo()->GetName(), "场景");
  EXPECT_EQ(Background().GetName(), "背景");
  EXPECT_EQ(Background().GetBKColor(), 0xFFFFFFu);
  EXPECT_EQ(Background().GetMinWidth(), 310);
  EXPECT_EQ(Background().GetMinHeight(), 230);
  EXPECT_EQ(doc->GetDesignWidth(), 310);
  EXPECT_EQ(doc->GetDesignHeight(), 230);
  CAction* a = Actions().AddAction();
  EXPECT_EQ(a->GetName(), "动作01");
  EXPECT_EQ(a->GetAnimationInterval(), 100);
  EXPECT_FALSE(a->GetUseBKSound());
}

// A deleted action still holds its name in the raw list, so with 01 deleted and 02 live the next
// one is 03.
TEST_F(SceneModelTest, NextActionNameSkipsNamesOfDeletedActionsAndIgnoresCase) {
  CAction* first = Actions().AddAction();
  Actions().AddAction();
  ASSERT_TRUE(Actions().DeleteAction(first));
  EXPECT_EQ(Actions().AddAction()->GetName(), "动作03");

  doc->OpenEmptyProject();
  Actions().AddAction()->SetName("x");
  Actions().AddAction()->AssignName("动作01");
  // The names decide, not the count: two actions exist, but only number 01 is taken.
  EXPECT_EQ(Actions().NextActionName(), "动作02");
  // Past 99 the number simply grows.
  for (int i = 0; i < 120; ++i) Actions().AddAction();
  // Raw index 0 holds x and index 1 holds 01, so from index 2 on the number equals the index.
  EXPECT_EQ(Actions().RawActionAt(100)->GetName(), "动作100");
}

// Centring halves the spare room, which may be negative: (310 - 400) / 2 = -45 and (230 - 300) / 2
// = -35. For the small picture (230 - 11) / 2 drops the fraction and gives 109. A new image goes
// to index 0, the front, and pushes the earlier one back.
TEST_F(SceneModelTest, AddImageCentresItAtTheFrontAndRecordsIt) {
  CImageElement* big = AddPicture(*doc, "big", 400, 300);
  CImageElement* small = AddPicture(*doc, "small", 10, 11);
  view.Clear();
  CSceneImage* a = Background().AddImage(big);
  EXPECT_EQ(view.Hints(), (std::vector<int>{113}));
  EXPECT_EQ(a->GetCurrentState().GetLeft(), -45);
  EXPECT_EQ(a->GetCurrentState().GetTop(), -35);
  EXPECT_EQ(a->GetWidth(), 400);
  EXPECT_EQ(a->GetName(), "big");
  EXPECT_EQ(a->GetRuntimeId(), "E000001");
  ASSERT_EQ(a->KeyFrameCount(), 1);
  EXPECT_EQ(a->KeyFrameAt(0)->GetTime(), 0);
  EXPECT_EQ(a->KeyFrameAt(0)->GetLeft(), -45);

  CSceneImage* b = Background().AddImage(small);
  EXPECT_EQ(b->GetCurrentState().GetLeft(), 150);
  EXPECT_EQ(b->GetCurrentState().GetTop(), 109);
  EXPECT_EQ(Background().ImageAt(0), b);
  EXPECT_EQ(Background().ImageAt(1), a);
  EXPECT_EQ(b->GetRuntimeId(), "E000002");
}

TEST_F(SceneModelTest, AddImageToAnActionShowsItAtTheActionsTimeAndStopsThePreview) {
  CImageElement* pic = AddPicture(*doc, "p", 10, 10);
  CAction* action = Actions().AddAction();
  action->SetCurrentTime(20);
  action->SetPlaying(true);
  view.Clear();
  CSceneImage* image = action->AddImage(pic);
  EXPECT_EQ(image->GetCurrentState().GetTime(), 20);
  EXPECT_FALSE(action->IsPlaying());
  // The order of events: the image is added (113), evaluated at the action's time 20 (112), and
  // the preview is stopped last (126).
  EXPECT_EQ(view.Hints(), (std::vector<int>{113, 112, 126}));
}

// An action has either its own sound or the background's. Switching to the background's clears the
// own sound in the same undo entry, and a sound taken away while the library plays it is stopped.
TEST_F(SceneModelTest, OwnSoundAndBackgroundSoundExcludeEachOtherAndStopPlayback) {
  CSoundElement* s1 = AddSound(*doc, "s1");
  CSoundElement* s2 = AddSound(*doc, "s2");
  CAction* action = Actions().AddAction();
  action->SetSound(s1);
  EXPECT_EQ(action->GetSound(), s1);

  doc->GetElementsLibrary()->SetPlayingElement(s1);
  int entries = Undo().GetEntryCount();
  action->SetUseBKSound(true);
  EXPECT_EQ(Undo().GetEntryCount(), entries + 1);
  EXPECT_TRUE(action->GetUseBKSound());
  EXPECT_EQ(action->GetSound(), nullptr);
  EXPECT_FALSE(doc->GetElementsLibrary()->IsPlaying());

  action->SetSound(s2);
  EXPECT_FALSE(action->GetUseBKSound());
  doc->GetElementsLibrary()->SetPlayingElement(s2);
  // Taking the own sound away does not switch the background's sound back on.
  action->SetSound(nullptr);
  EXPECT_FALSE(doc->GetElementsLibrary()->IsPlaying());
  EXPECT_FALSE(action->GetUseBKSound());

  // The background's sound: a different sound being played keeps playing.
  doc->GetElementsLibrary()->SetPlayingElement(s2);
  Background().SetSound(s1);
  Background().SetSound(nullptr);
  EXPECT_EQ(doc->GetElementsLibrary()->GetPlayingElement(), s2);
}

// The design area is 400 x 200 and the new minimum 320 x 230. Only the height is too small, yet
// the area takes the whole minimum size, so its width goes from 400 to 320.
TEST_F(SceneModelTest, SetMinSizeGrowsTheDesignAreaInTheSameStep) {
  doc->SetDesignSize(400, 200);
  view.Clear();
  Background().SetMinSize(320, 230);
  EXPECT_EQ(doc->GetDesignWidth(), 320);
  EXPECT_EQ(doc->GetDesignHeight(), 230);
  EXPECT_EQ(view.Hints(), (std::vector<int>{160, 130}));
  EXPECT_EQ(Undo().GetGroupDepth(), 0);

  // One undo brings back both the design area and the minimum, since they were recorded as one
  // step.
  Undo().Undo();
  EXPECT_EQ(doc->GetDesignWidth(), 400);
  EXPECT_EQ(doc->GetDesignHeight(), 200);
  EXPECT_EQ(Background().GetMinWidth(), 310);

  // Large enough already: the design area stays.
  Background().SetMinSize(100, 100);
  EXPECT_EQ(doc->GetDesignWidth(), 400);
  EXPECT_EQ(doc->GetDesignHeight(), 200);
}

struct DeleteActionCase {
  int actions;
  std::vector<int> deletedBefore;  // raw indexes deleted first
  int toDelete;                    // raw index
  int expectedSelected;            // raw index, -1 for the scene information
};

// The next live action in raw order takes over. Without one the scene information is selected,
// even if an earlier action is still there: with actions 0, 1 and 2, deleting 1 selects 2, but
// deleting 2 does not go back to 1.
TEST_F(SceneModelTest, DeletingAnActionSelectsTheOneTakingItsPlace) {
  const std::vector<DeleteActionCase> cases = {
      {3, {}, 1, 2}, {3, {}, 2, -1}, {3, {1}, 2, -1}, {3, {0}, 1, 2}, {1, {}, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.actions << " actions, deleting " << c.toDelete);
    doc->OpenEmptyProject();
    for (int i = 0; i < c.actions; ++i) Actions().AddAction();
    // Raw indexes stay valid through these deletions because deleted actions keep their places.
    for (int i : c.deletedBefore) Actions().DeleteAction(Actions().RawActionAt(i));
    view.Clear();
    CAction* target = Actions().RawActionAt(c.toDelete);
    ASSERT_TRUE(Actions().DeleteAction(target));
    CSceneObject* expected = c.expectedSelected < 0 ? static_cast<CSceneObject*>(doc->GetSceneInfo())
                                                    : Actions().RawActionAt(c.expectedSelected);
    EXPECT_EQ(doc->GetCurrentObject(), expected);
    // Hint 140 comes first in each row, before the deletion itself (124); the last hint belongs to
    // the final selection, 120 for an action and 140 for the scene information.
    EXPECT_EQ(view.Hints(), (std::vector<int>{140, 124, c.expectedSelected < 0 ? 140 : 120}));
    // The pointer still refers to the marked action, and a second deletion is refused.
    EXPECT_FALSE(Actions().DeleteAction(target));
  }
  EXPECT_FALSE(Actions().DeleteAction(nullptr));
}

TEST_F(SceneModelTest, ElementInUseCountsOnlyLiveUses) {
  // The question about one element and the set of all in use agree.
  auto inUse = [this](const CElement* element) {
    const bool used = doc->IsElementInUse(element);
    EXPECT_EQ(doc->ElementsInUse().contains(element), used);
    return used;
  };
  CImageElement* pic = AddPicture(*doc, "p", 5, 5);
  CSoundElement* snd = AddSound(*doc, "s");
  EXPECT_FALSE(inUse(pic));
  EXPECT_FALSE(inUse(snd));

  CAction* action = Actions().AddAction();
  CSceneImage* image = action->AddImage(pic);
  action->SetSound(snd);
  EXPECT_TRUE(inUse(pic));
  EXPECT_TRUE(inUse(snd));

  // Deleting the action ends both uses at once, though neither the image nor the sound was taken
  // out of it first.
  Actions().DeleteAction(action);
  EXPECT_FALSE(inUse(pic));
  EXPECT_FALSE(inUse(snd));

  CSceneImage* bgImage = Background().AddImage(pic);
  EXPECT_TRUE(inUse(pic));
  Background().RemoveImage(bgImage);
  EXPECT_FALSE(inUse(pic));
  (void)image;

  // Using the background's sound does not make it in use; being the background's does.
  CAction* other = Actions().AddAction();
  other->SetUseBKSound(true);
  EXPECT_FALSE(inUse(snd));
  Background().SetSound(snd);
  EXPECT_TRUE(inUse(snd));
}

// Stacking moves over a list of images, some deleted; index 0 is the front.
struct ReorderCase {
  const char* name;
  std::string deleted;  // 'x' marks a deleted image at that raw index
  int target;
  // A pointer to one of the four moves, so that one loop can run them all.
  bool (CSceneContainer::*op)(CSceneImage*);
  bool result;
  std::string order;  // raw order afterwards, by the letters the images were given
};

// One step forward or back swaps the target with the nearest live image and leaves deleted ones
// between them in place: with B deleted, C forward turns A B C D into C B A D. Moving to the front
// or back takes the target out and shifts the rest: B to the back gives A C D B, past the deleted
// C. A move that passes no live image returns false and records nothing.
TEST_F(SceneModelTest, ReorderingMovesByRawPositionOverLiveNeighbours) {
  const std::vector<ReorderCase> cases = {
      {"front from middle", "....", 2, &CSceneContainer::BringToFront, true, "CABD"},
      {"front at front", "....", 0, &CSceneContainer::BringToFront, false, "ABCD"},
      {"forward over deleted", ".x..", 2, &CSceneContainer::MoveForward, true, "CBAD"},
      {"forward at front", "....", 0, &CSceneContainer::MoveForward, false, "ABCD"},
      {"forward with only deleted before", "xx..", 2, &CSceneContainer::MoveForward, false, "ABCD"},
      {"backward", "....", 1, &CSceneContainer::MoveBackward, true, "ACBD"},
      {"backward at back", "....", 3, &CSceneContainer::MoveBackward, false, "ABCD"},
      {"backward with only deleted after", "..xx", 1, &CSceneContainer::MoveBackward, false, "ABCD"},
      {"back from front", "....", 0, &CSceneContainer::SendToBack, true, "BCDA"},
      // Nothing live to pass: no step the user could not see.
      {"back at back", "....", 3, &CSceneContainer::SendToBack, false, "ABCD"},
      {"back with only deleted after", "..xx", 1, &CSceneContainer::SendToBack, false, "ABCD"},
      {"front with only deleted before", "xx..", 2, &CSceneContainer::BringToFront, false, "ABCD"},
      {"front of a deleted image", ".x..", 1, &CSceneContainer::BringToFront, false, "ABCD"},
      {"back over deleted", "..x.", 1, &CSceneContainer::SendToBack, true, "ACDB"},
  };
  CImageElement* pic = AddPicture(*doc, "p", 5, 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc->OpenEmptyProject();
    pic = AddPicture(*doc, "p", 5, 5);
    CBackground& bg = Background();
    // Each image is added at the front, so D, C, B, A gives the raw order A B C D.
    for (char letter : std::string("DCBA")) bg.AddImage(pic)->AssignName(std::string(1, letter));
    for (size_t i = 0; i < c.deleted.size(); ++i)
      if (c.deleted[i] == 'x') bg.RawImageAt(static_cast<int>(i))->SetDeletedFlag(true);
    CSceneImage* target = bg.RawImageAt(c.target);
    int entries = Undo().GetEntryCount();
    view.Clear();
    EXPECT_EQ((bg.*c.op)(target), c.result);
    std::string order;
    // Raw positions are read so that the places of the deleted images are checked as well.
    for (int i = 0; i < bg.RawImageCount(); ++i) order += bg.RawImageAt(i)->GetName();
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(Undo().GetEntryCount() - entries, c.result ? 1 : 0);
    EXPECT_EQ(view.HintsFor(target), c.result ? std::vector<int>{115} : std::vector<int>{});
    if (c.result) {
      // Undo puts every image back where it was.
      Undo().Undo();
      order.clear();
      for (int i = 0; i < bg.RawImageCount(); ++i) order += bg.RawImageAt(i)->GetName();
      EXPECT_EQ(order, "ABCD");
    }
  }
  EXPECT_FALSE(Background().SendToBack(nullptr));
}

// Selecting an image that is already selected makes it the primary one and sends one hint instead
// of two. When the primary is unselected, another selected image becomes both primary and current
// object; when none is left, the action becomes the current object.
TEST_F(SceneModelTest, SelectionKeepsPrimaryAndTheCurrentObject) {
  CImageElement* pic = AddPicture(*doc, "p", 5, 5);
  CAction* action = Actions().AddAction();
  CSceneImage* a = action->AddImage(pic);
  CSceneImage* b = action->AddImage(pic);
  CSceneImage* c = action->AddImage(pic);

  view.Clear();
  action->SelectImage(a, true);
  EXPECT_EQ(view.Hints(), (std::vector<int>{110, 110}));
  action->SelectImage(b, false);
  action->SelectImage(c, false);
  view.Clear();
  action->SelectImage(b, false);
  EXPECT_EQ(view.Hints(), (std::vector<int>{110}));
  EXPECT_EQ(action->GetPrimary(), b);
  EXPECT_EQ(action->GetSelection().size(), 3u);
  EXPECT_TRUE(b->IsSelected());

  // Of the two images left, a was selected first and becomes primary, not c.
  action->UnselectImage(b);
  EXPECT_EQ(action->GetPrimary(), a);
  EXPECT_EQ(doc->GetCurrentObject(), a);
  action->UnselectImage(c);
  EXPECT_EQ(action->GetPrimary(), a);
  action->UnselectImage(a);
  EXPECT_EQ(action->GetPrimary(), nullptr);
  EXPECT_EQ(doc->GetCurrentObject(), action);

  action->SelectImage(a, true);
  action->SelectImage(c, false);
  view.Clear();
  action->ClearSelection();
  // The assertion guards the indexed reads below. The images are reported in reverse order of
  // selection, c before a, and the action is selected last.
  ASSERT_EQ(view.events.size(), 3u);
  EXPECT_EQ(view.events[0].hint, Hint::ImageUnselected);
  EXPECT_EQ(view.events[0].object, c);
  EXPECT_EQ(view.events[1].object, a);
  EXPECT_EQ(view.events[2].hint, Hint::ActionSelected);
  EXPECT_EQ(action->GetPrimary(), nullptr);
  EXPECT_TRUE(action->GetSelection().empty());
}

// Both removals form one undo step. The removed images stay in the raw list, so the pointers
// remain usable and undo brings back the same objects.
TEST_F(SceneModelTest, DeleteSelectedImagesIsOneStep) {
  CImageElement* pic = AddPicture(*doc, "p", 5, 5);
  CSceneImage* a = Background().AddImage(pic);
  CSceneImage* b = Background().AddImage(pic);
  CSceneImage* c = Background().AddImage(pic);
  Background().SelectImage(a, true);
  Background().SelectImage(c, false);
  view.Clear();
  Background().DeleteSelectedImages();
  // The current image c is gone: the background takes its place.
  EXPECT_EQ(view.Hints(), (std::vector<int>{114, 114, 131}));
  EXPECT_EQ(doc->GetCurrentObject(), &Background());
  EXPECT_TRUE(a->IsDeleted());
  EXPECT_TRUE(c->IsDeleted());
  EXPECT_FALSE(b->IsDeleted());
  EXPECT_TRUE(Background().GetSelection().empty());
  EXPECT_EQ(Background().ImageCount(), 1);
  EXPECT_EQ(Background().ImageAt(0), b);
  EXPECT_EQ(Background().IndexOfImage(a), -1);
  EXPECT_EQ(Background().RawImageCount(), 3);

  Undo().Undo();
  EXPECT_FALSE(a->IsDeleted());
  EXPECT_FALSE(c->IsDeleted());
  EXPECT_FALSE(Background().RemoveImage(nullptr));
  EXPECT_TRUE(Background().RemoveImage(b));
  EXPECT_FALSE(Background().RemoveImage(b));
}

// Deleted keyframes and the keyframes of deleted images do not count: the maximum falls from 80 to
// 50 when b loses its last keyframe, and to 30 when b itself goes.
TEST_F(SceneModelTest, MaxKeyFrameTimeOverLiveImagesAndKeyFrames) {
  CImageElement* pic = AddPicture(*doc, "p", 5, 5);
  CAction* action = Actions().AddAction();
  EXPECT_EQ(action->GetMaxKeyFrameTime(), 0);
  CSceneImage* a = action->AddImage(pic);
  CSceneImage* b = action->AddImage(pic);
  a->AddKeyFrame(30);
  b->AddKeyFrame(50);
  b->AddKeyFrame(80);
  EXPECT_EQ(action->GetMaxKeyFrameTime(), 80);
  b->RemoveKeyFrame(80);
  EXPECT_EQ(action->GetMaxKeyFrameTime(), 50);
  action->RemoveImage(b);
  EXPECT_EQ(action->GetMaxKeyFrameTime(), 30);
}

TEST_F(SceneModelTest, ActionSnapshotsCarryTheirFieldsButNeverPlaying) {
  CImageElement* pic = AddPicture(*doc, "p", 5, 5);
  CSoundElement* snd = AddSound(*doc, "s");
  CAction* action = Actions().AddAction();
  CSceneImage* image = action->AddImage(pic);
  image->AddKeyFrame(10)->SetLeft(77);

  // The snapshot is a free-standing action that was never added to the action list.
  CAction snapshot(doc.get());
  snapshot.CopyFrom(*action);
  action->AssignName("Other");
  action->AssignLoopAnimation(true);
  action->AssignAnimationInterval(20);
  action->AssignSound(snd);
  action->SetCurrentTime(10);
  action->SetPlaying(true);
  // Moving the action to 10 has already evaluated its images there, hence the keyframe's left of
  // 77.
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 77);

  // SwapWith exchanges the fields both ways, so each side ends with the other's former values. The
  // playing state is left out and stays with the live action.
  action->SwapWith(snapshot);
  EXPECT_EQ(action->GetName(), "动作01");
  EXPECT_FALSE(action->GetLoopAnimation());
  EXPECT_EQ(action->GetAnimationInterval(), 100);
  EXPECT_EQ(action->GetSound(), nullptr);
  EXPECT_EQ(action->CurrentTime(), 0);
  EXPECT_TRUE(action->IsPlaying());
  // The images follow the time taken back.
  EXPECT_EQ(image->GetCurrentState().GetTime(), 0);
  EXPECT_EQ(snapshot.GetName(), "Other");
  EXPECT_EQ(snapshot.CurrentTime(), 10);
  EXPECT_FALSE(snapshot.IsPlaying());
}

// Reset gives the values a new project starts with, default names and minimum size included,
// rather than just emptying the fields.
TEST_F(SceneModelTest, ResetRestoresClassDefaults) {
  Background().SetBKColor(1);
  Background().SetMinSize(400, 400);
  Background().Reset();
  EXPECT_EQ(Background().GetBKColor(), 0xFFFFFFu);
  EXPECT_EQ(Background().GetMinWidth(), 310);
  EXPECT_EQ(Background().GetName(), "背景");
  doc->GetSceneInfo()->SetMail("a@b");
  doc->GetSceneInfo()->Reset();
  EXPECT_EQ(doc->GetSceneInfo()->GetMail(), "");
  EXPECT_EQ(doc->GetSceneInfo()->GetName(), "场景");
}

}  // namespace
}  // namespace pelio
