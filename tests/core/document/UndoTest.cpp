// The undo history: steps and groups, the modified flag, and what each kind of entry
// does and broadcasts on undo and redo.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/ModelDump.h"
#include "document/UndoManager.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/UndoGroup.h"
#include "support/RecordingView.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

using test::AddPicture;
using test::RecordingView;

// Makes edits through the model's own methods, which record entries in the document's undo
// manager, then steps back and forth and compares states. A text dump of the live objects shows
// whether undo and redo restore the model, and a recording view attached to the document collects
// the hints sent on the way. The view gathers hints until it is cleared, so a test clears it just
// before the step it wants to observe. Objects removed by an edit or by undo are only marked
// deleted and keep their place in the raw lists, which is why pointers to them stay usable and why
// raw and live positions can differ.
class UndoTest : public ::testing::Test {
 public:
  UndoTest() : doc(test::MakeOpenDoc()), view(doc.get()) {
    pic = AddPicture(*doc, "p", 10, 10);
    action = doc->GetActionList()->AddAction();
    image = action->AddImage(pic);
    // Moves the selection off the action and image, so that a later selection of either comes from
    // the step under test.
    doc->SelectObject(doc->GetSceneInfo());
    view.Clear();
  }
  CUndoManager& Undo() { return *doc->GetUndoManager(); }
  // What undo restores: the live objects.
  std::string Dump() const {
    DumpOptions options;
    options.transient = false;
    options.imageRuntimeIds = false;
    // An undone addition remains as a deleted object; listing it would make the dump differ from
    // the one taken before the edit.
    options.deleted = false;
    return DumpModel(*doc, options);
  }

  // Must stay declared before view, which is constructed from doc.get() and has to be destroyed
  // first.
  std::unique_ptr<CPelioSceneDoc> doc;
  RecordingView view;
  CImageElement* pic;
  CAction* action;
  CSceneImage* image;
};

// One edit, then its undo and its redo: the hints each sends (the object's hints only
// where noted) and the selection it leaves.
struct EntryCase {
  const char* name;
  // May be null. Its edits run before the first dump and are not part of the step being undone.
  std::function<void(UndoTest&)> arrange;
  std::function<void(UndoTest&)> edit;
  std::vector<int> undoHints;
  std::vector<int> redoHints;
  // A null function means that the selection is not checked, not that nothing should be selected.
  std::function<CSceneObject*(UndoTest&)> selectedAfterUndo;
  std::function<CSceneObject*(UndoTest&)> selectedAfterRedo;
};

TEST_F(UndoTest, EveryEntryKindUndoesAndRedoesWithItsHints) {
  // These take the fixture and read its members when called, because action and image are replaced
  // for each case.
  auto info = [](UndoTest& t) -> CSceneObject* { return t.doc->GetSceneInfo(); };
  auto bg = [](UndoTest& t) -> CSceneObject* { return t.doc->GetBackground(); };
  auto act = [](UndoTest& t) -> CSceneObject* { return t.action; };
  auto img = [](UndoTest& t) -> CSceneObject* { return t.image; };
  // Adding and deleting mirror each other: undoing an added action sends the same hints as redoing
  // a deleted one, 124 and 131, and the reverse sends 123 and 120. Images and keyframes follow the
  // same pattern, and the modified entries send equal hints both ways. When an object goes away
  // the selection falls to its container: the background for an action, the action for an image or
  // a keyframe.
  const std::vector<EntryCase> cases = {
      {"scene info modified",
       nullptr,
       [](UndoTest& t) { t.doc->GetSceneInfo()->SetMail("m"); },
       {142, 140},
       {142, 140},
       info,
       info},
      {"action added",
       nullptr,
       [](UndoTest& t) { t.doc->GetActionList()->AddAction(); },
       {124, 131},
       {123, 120},
       bg,
       nullptr},
      {"action deleted",
       nullptr,
       [](UndoTest& t) { t.doc->GetActionList()->DeleteAction(t.action); },
       {123, 120},
       {124, 131},
       act,
       bg},
      {"action modified",
       nullptr,
       [](UndoTest& t) { t.action->SetAnimationInterval(200); },
       {112, 122, 120},
       {112, 122, 120},
       act,
       act},
      {"background modified",
       nullptr,
       [](UndoTest& t) { t.doc->GetBackground()->SetLoopSound(true); },
       {130, 131},
       {130, 131},
       bg,
       bg},
      {"image added",
       nullptr,
       [](UndoTest& t) { t.action->AddImage(t.pic); },
       {114, 120},
       {113, 110},
       act,
       nullptr},
      {"image deleted",
       nullptr,
       [](UndoTest& t) { t.action->RemoveImage(t.image); },
       {113, 110},
       {114, 120},
       img,
       act},
      {"image modified",
       nullptr,
       [](UndoTest& t) { t.image->SetAlign(0); },
       {112, 110},
       {112, 110},
       img,
       img},
      {"image reordered",
       [](UndoTest& t) { t.action->AddImage(t.pic)->AssignName("front"); },
       [](UndoTest& t) { t.action->SendToBack(t.action->RawImageAt(0)); },
       {110, 115},
       {110, 115},
       nullptr,
       nullptr},
      {"keyframe added",
       nullptr,
       [](UndoTest& t) { t.image->AddKeyFrame(9); },
       {112, 120},
       {112, 110},
       act,
       img},
      {"keyframe deleted",
       [](UndoTest& t) { t.image->AddKeyFrame(9); },
       [](UndoTest& t) { t.image->RemoveKeyFrame(9); },
       {112, 110},
       {112, 120},
       img,
       act},
      {"keyframe modified",
       [](UndoTest& t) { t.image->AddKeyFrame(9); },
       [](UndoTest& t) { t.image->CreateTween(0); },
       {112, 110},
       {112, 110},
       img,
       img},
      {"element added",
       nullptr,
       [](UndoTest& t) { AddPicture(*t.doc, "q", 1, 1); },
       {152},
       {151, 150},
       nullptr,
       nullptr},
      {"design size",
       nullptr,
       [](UndoTest& t) { t.doc->SetDesignSize(1, 2); },
       {160},
       {160},
       nullptr,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty history; the pointers are then set again, since the old ones
    // belong to the project just closed.
    doc->OpenEmptyProject();
    pic = AddPicture(*doc, "p", 10, 10);
    action = doc->GetActionList()->AddAction();
    image = action->AddImage(pic);
    if (c.arrange) c.arrange(*this);
    doc->SelectObject(doc->GetSceneInfo());
    std::string before = Dump();
    c.edit(*this);
    std::string after = Dump();
    // If the edit left no trace in the dump, the comparisons below would prove nothing. The
    // reordering case names one of its two images for this reason: they share a picture, and the
    // dump leaves out image runtime ids.
    ASSERT_NE(before, after);
    view.Clear();
    // Calls the manager directly. Going through UndoStep would add a closing hint, 172, which the
    // table does not list.
    Undo().Undo();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(view.Hints(), c.undoHints);
    if (c.selectedAfterUndo) {
      EXPECT_EQ(doc->GetCurrentObject(), c.selectedAfterUndo(*this));
    }
    view.Clear();
    Undo().Redo();
    EXPECT_EQ(Dump(), after);
    EXPECT_EQ(view.Hints(), c.redoHints);
    if (c.selectedAfterRedo) {
      EXPECT_EQ(doc->GetCurrentObject(), c.selectedAfterRedo(*this));
    }
  }
}

TEST_F(UndoTest, NewEditsDiscardWhatCouldHaveBeenRedone) {
  action->SetLoopAnimation(true);
  Undo().Undo();
  EXPECT_TRUE(Undo().CanRedo());
  // Recorded while the loop change is undone, so it replaces that entry and the redo below has
  // nothing to bring back.
  action->SetAnimationInterval(50);
  EXPECT_FALSE(Undo().CanRedo());
  Undo().Redo();  // silent no-op
  EXPECT_FALSE(action->GetLoopAnimation());

  // Undo, redo, a new edit, undo: only the new edit is undone.
  action->SetName("A");
  Undo().Undo();
  Undo().Redo();
  // After the redo the history stands behind "A" again, so this entry is added after it and its
  // undo returns to "A", not to the earlier name.
  action->SetName("B");
  Undo().Undo();
  EXPECT_EQ(action->GetName(), "A");
  EXPECT_EQ(action->GetAnimationInterval(), 50);
}

TEST_F(UndoTest, IntervalChangeUndoesToTheOldValue) {
  ASSERT_TRUE(action->SetAnimationInterval(200));
  view.Clear();
  doc->UndoStep();
  EXPECT_EQ(action->GetAnimationInterval(), 100);
  // The full list for an interval change is 112, 122, 120; the 112 is not sent for the action
  // itself, so it is missing here.
  EXPECT_EQ(view.HintsFor(action), (std::vector<int>{122, 120}));
  EXPECT_EQ(view.Hints().back(), 172);
}

TEST_F(UndoTest, StackingUndoRestoresTheRawOrderAcrossDeletedImages) {
  // [A, X(deleted), B]: moving B forward swaps it with A over X.
  CSceneImage* x = action->AddImage(pic);
  // AddImage puts the new image in front, so adding X and then A before the fixture's image gives
  // the raw order A, X, B.
  CSceneImage* a = action->AddImage(pic);
  CSceneImage* b = image;
  action->SendToBack(b);
  action->RemoveImage(x);
  ASSERT_EQ(action->RawIndexOf(a), 0);
  ASSERT_EQ(action->RawIndexOf(x), 1);
  ASSERT_EQ(action->RawIndexOf(b), 2);
  ASSERT_TRUE(action->MoveForward(b));
  // The nearest live image in front is A, so B takes index 0 and A index 2 while the deleted X
  // keeps index 1. Undo must reverse this exchange, not shift B by one place.
  EXPECT_EQ(action->RawIndexOf(b), 0);
  view.Clear();
  Undo().Undo();
  EXPECT_EQ(view.HintsFor(b), (std::vector<int>{110, 115}));
  EXPECT_EQ(action->RawIndexOf(a), 0);
  EXPECT_EQ(action->RawIndexOf(x), 1);
  EXPECT_EQ(action->RawIndexOf(b), 2);
  Undo().Redo();
  EXPECT_EQ(action->RawIndexOf(b), 0);
  EXPECT_EQ(action->RawIndexOf(a), 2);
}

TEST_F(UndoTest, StackingUndoAfterAnUndoneAdditionKeepsTheLiveOrder) {
  CSceneImage* front = action->AddImage(pic);
  front->AssignName("front");
  image->AssignName("back");
  ASSERT_TRUE(action->BringToFront(image));
  CSceneImage* added = action->AddImage(pic);  // goes in front of everything
  Undo().Undo();
  ASSERT_TRUE(added->IsDeleted());
  // The reordering was recorded with two images in the raw list, but the undone addition still
  // occupies a third place. Positions must be worked out so that the deleted entry does not
  // disturb the order of the live ones.
  Undo().Undo();
  EXPECT_EQ(action->ImageAt(0), front);
  EXPECT_EQ(action->ImageAt(1), image);
  Undo().Redo();
  EXPECT_EQ(action->ImageAt(0), image);
  EXPECT_EQ(action->ImageAt(1), front);
}

TEST_F(UndoTest, AnImageAddedAndFittedIsOneStep) {
  doc->OpenEmptyProject();
  CImageElement* wide = AddPicture(*doc, "wide", 620, 230);
  CAction* a = doc->GetActionList()->AddAction();
  std::string before = Dump();
  CSceneImage* placed = nullptr;
  {
    // Closes at the end of the block, joining the addition and the fit; the undo below must run
    // after that.
    CUndoGroup group(doc.get());
    placed = a->AddImage(wide);
    doc->FitToDesignArea(placed);
  }
  // The width of 620 is halved to fit 310, which makes the height 115. Centred in 230 that leaves
  // 57 above after rounding down, and 57 + 115 = 172.
  EXPECT_EQ(placed->GetRect(), (Rect{0, 57, 310, 172}));
  Undo().Undo();
  EXPECT_TRUE(placed->IsDeleted());
  // Shows that the fit was reversed too, although the image itself is deleted again.
  EXPECT_EQ(placed->GetWidth(), 620);
  EXPECT_EQ(Dump(), before);
}

TEST_F(UndoTest, GroupsNestAndTheGuardClosesOnEveryPath) {
  auto edit = [this](bool leaveEarly) {
    CUndoGroup group(doc.get());
    action->SetLoopAnimation(!action->GetLoopAnimation());
    // Leaves with the outer group open, so only the guard's destructor can close it.
    if (leaveEarly) return;
    CUndoGroup inner(doc.get());
    doc->GetBackground()->SetBKColor(doc->GetBackground()->GetBKColor() + 1);
  };
  int steps = Undo().UndoStepCount();
  edit(true);
  EXPECT_EQ(Undo().GetGroupDepth(), 0);
  edit(false);
  EXPECT_EQ(Undo().GetGroupDepth(), 0);
  // Two calls make two steps: the inner group of the second call joins the outer one and adds no
  // step of its own.
  EXPECT_EQ(Undo().UndoStepCount(), steps + 2);
  action->SetName("later");  // a step of its own
  EXPECT_EQ(Undo().UndoStepCount(), steps + 3);
  Undo().Undo();
  Undo().Undo();
  // The flag starts false, becomes true in the first call and false in the second. Undoing "later"
  // and then the second call brings back true, together with the old background colour.
  EXPECT_EQ(action->GetLoopAnimation(), true);
  EXPECT_EQ(doc->GetBackground()->GetBKColor(), 0xFFFFFFu);

  // Undo and redo never join a later entry to an old step.
  Undo().BeginGroup();
  Undo().EndGroup();
  Undo().EndGroup();  // at depth 0 only the group number moves on
  EXPECT_EQ(Undo().GetGroupDepth(), 0);
}

TEST_F(UndoTest, ModifiedFlagFollowsTheSavedState) {
  // Save, undo one step, redo it.
  action->SetLoopAnimation(true);
  EXPECT_TRUE(doc->IsModified());
  doc->SetModifiedFlag(false);
  // Goes with clearing the flag to mark the current position as the saved one. From then on,
  // stepping to any other position has to report the document as modified.
  Undo().MarkAllModified();
  Undo().Undo();
  EXPECT_TRUE(doc->IsModified());
  Undo().Redo();
  EXPECT_FALSE(doc->IsModified());

  // Undo past the save and redo back, a step of two entries included.
  doc->GetBackground()->SetMinSize(500, 500);
  doc->SetModifiedFlag(false);
  Undo().MarkAllModified();
  Undo().Undo();
  Undo().Undo();
  EXPECT_TRUE(doc->IsModified());
  Undo().Redo();
  // One redo brings back the loop change alone; the saved state also had the minimum size, so the
  // document is still modified until the second redo.
  EXPECT_TRUE(doc->IsModified());
  Undo().Redo();
  EXPECT_FALSE(doc->IsModified());

  // Back to an unmodified start: an opened project is clean at position 0.
  doc->OpenEmptyProject();
  doc->GetSceneInfo()->SetAuthor("x");
  EXPECT_TRUE(doc->IsModified());
  Undo().Undo();
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(UndoTest, SnapshotsAreSeparateObjectsWithTheirOwnRuntimeIds) {
  int counter = doc->GetRuntimeIdCounter();
  image->SetHoriStretch(true);
  // The edit takes one snapshot, which uses one runtime id. Undo and redo reuse it, so the counter
  // stays put afterwards, and image still points at the live object.
  EXPECT_EQ(doc->GetRuntimeIdCounter(), counter + 1);
  Undo().Undo();
  Undo().Redo();
  EXPECT_EQ(doc->GetRuntimeIdCounter(), counter + 1);
  EXPECT_TRUE(image->IsHoriStretch());
}

TEST_F(UndoTest, HistoryDeletionLeavesTheSelection) {
  CSceneImage* added = action->AddImage(pic);
  action->SelectImage(added, true);
  Undo().Undo();
  EXPECT_TRUE(added->IsDeleted());
  EXPECT_TRUE(action->GetSelection().empty());
  EXPECT_EQ(action->GetPrimary(), nullptr);
  int entries = Undo().GetEntryCount();
  // If the undone image were still selected, this would move a deleted object and record an entry
  // for it.
  action->MoveSelection(3, 3);
  EXPECT_EQ(Undo().GetEntryCount(), entries);
}

// The live counts and positions the views read agree with a walk over the raw entries
// after deletions made by edits and brought back and taken again by the history.
TEST_F(UndoTest, LiveCountsAndPositionsFollowDeletionsThroughTheHistory) {
  // In order of creation, not of stacking: index 0 is the fixture's image and later ones lie in
  // front of it. With the eight added below there are nine.
  std::vector<CSceneImage*> images{image};
  for (int i = 0; i < 8; ++i) images.push_back(action->AddImage(pic));
  CImageElement* other = AddPicture(*doc, "q", 4, 4);
  ASSERT_TRUE(image->AddKeyFrame(10));
  ASSERT_TRUE(image->AddKeyFrame(20));
  // An ASSERT inside this lambda leaves only the lambda, so the test goes on with its next step
  // after a failure.
  auto expectAgree = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<CSceneImage*> live;
    for (int i = 0; i < action->RawImageCount(); ++i)
      if (!action->RawImageAt(i)->IsDeleted()) live.push_back(action->RawImageAt(i));
    // Must hold before the loop, which uses indexes of the raw walk to call ImageAt.
    ASSERT_EQ(action->ImageCount(), static_cast<int>(live.size()));
    for (size_t i = 0; i < live.size(); ++i) {
      EXPECT_EQ(action->ImageAt(static_cast<int>(i)), live[i]);
      EXPECT_EQ(action->IndexOfImage(live[i]), static_cast<int>(i));
    }
    int frames = 0;
    for (int k = 0; k < image->RawKeyFrameCount(); ++k) frames += image->RawKeyFrameAt(k)->IsDeleted() ? 0 : 1;
    EXPECT_EQ(image->KeyFrameCount(), frames);
    CElementsLibrary& library = *doc->GetElementsLibrary();
    int elements = 0;
    for (int e = 0; e < library.RawElementCount(); ++e) elements += library.RawElementAt(e)->IsDeleted() ? 0 : 1;
    EXPECT_EQ(library.ElementCount(), elements);
    // The picture "q" was added last, so it is the last live element, and "p" takes that place
    // while "q" is deleted.
    EXPECT_EQ(library.ElementAt(elements - 1), other->IsDeleted() ? pic : other);
  };
  // Reads the counts once before anything is deleted, so that a number kept from here and not
  // refreshed would show up later.
  expectAgree("before");
  action->SelectImage(images[1], true);
  // Passing false adds to the selection, where true starts a new one; three images are therefore
  // deleted below. The fixture's image is not among them, because its keyframes are still being
  // counted.
  action->SelectImage(images[4], false);
  action->SelectImage(images[7], false);
  action->DeleteSelectedImages();
  ASSERT_TRUE(image->RemoveKeyFrame(10));
  ASSERT_TRUE(doc->GetElementsLibrary()->Delete(other));
  expectAgree("after the deletions");
  // The three deletions above are three steps, undone in reverse: the element, the keyframe, then
  // the three images together.
  for (int step = 0; step < 3; ++step) {
    Undo().Undo();
    expectAgree("undone");
  }
  ASSERT_EQ(action->ImageCount(), 9);
  for (int step = 0; step < 3; ++step) {
    Undo().Redo();
    expectAgree("redone");
  }
  EXPECT_EQ(action->ImageCount(), 6);
}

}  // namespace
}  // namespace pelio
