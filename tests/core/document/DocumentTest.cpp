// The document: its states, the current selection, document commands and the view
// registry.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/UndoManager.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "support/FakePrompt.h"
#include "support/RecordingView.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

using test::AddPicture;
using test::RecordingView;

// Drives the document object directly and judges it by its state and by the hint numbers its views
// hear, in the order they arrive. An ordinary edit changes the model, adds an undo entry and sends
// a hint to the registered views, while edits made during loading change the model alone. Tests of
// a document's life start from a closed one. The others use a fixture with an open document, one
// picture and one action, whose set-up hints are cleared so that each test sees only its own.
TEST(DocumentLifeTest, ClosedOpenAndDeletedContents) {
  CPelioSceneDoc doc;
  test::FakePrompt prompt;
  doc.SetUserPrompt(&prompt);
  EXPECT_EQ(doc.GetUserPrompt(), &prompt);
  EXPECT_FALSE(doc.IsOpen());
  EXPECT_EQ(doc.GetTitle(), "空");
  EXPECT_EQ(doc.GetSceneInfo(), nullptr);
  EXPECT_EQ(doc.GetCurrentContainer(), nullptr);
  doc.SetDesignSize(400, 400);  // nothing while closed
  EXPECT_EQ(doc.GetDesignWidth(), 310);

  // Registered before the project is opened, so that the hints of opening itself are recorded.
  RecordingView view(&doc);
  doc.OpenEmptyProject();
  // The deleted-contents hint 101 comes first even though the document was closed. The last, 140,
  // is the one for selecting the scene information, which is then the current object.
  EXPECT_EQ(view.Hints(), (std::vector<int>{101, 100, 140}));
  EXPECT_TRUE(doc.IsOpen());
  EXPECT_TRUE(doc.IsUntitled());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "新场景");
  EXPECT_EQ(doc.GetCurrentObject(), doc.GetSceneInfo());
  EXPECT_FALSE(doc.GetUndoManager()->CanUndo());

  // This and the next lines move the contents, design size, origin and counters off their starting
  // values, so the checks after DeleteContents prove a reset.
  doc.GetActionList()->AddAction()->AddImage(AddPicture(doc, "p", 5, 5));
  doc.SetDesignSize(500, 400);
  doc.SetDesignOrigin(3, 4);
  doc.NextZIndex();
  EXPECT_EQ(doc.NextZIndex(), 2);

  // A view must find the model gone when it hears 101.
  struct GoneCheck : IDocView {
    CPelioSceneDoc* doc;
    bool sawGone = false;
    void OnUpdate(IDocView*, Hint hint, CSceneObject*) override {
      if (hint == Hint::ContentsDeleted)
        sawGone = doc->GetSceneInfo() == nullptr && doc->GetUndoManager() == nullptr;
    }
  } check;
  // The pointer has no initial value and is read in OnUpdate, so it is set before the view is
  // registered.
  check.doc = &doc;
  doc.AddView(&check);
  doc.DeleteContents();
  doc.RemoveView(&check);
  EXPECT_TRUE(check.sawGone);
  EXPECT_FALSE(doc.IsOpen());
  EXPECT_EQ(doc.GetDesignWidth(), 310);
  EXPECT_EQ(doc.GetDesignHeight(), 230);
  EXPECT_EQ(doc.GetDesignOrigin(), (Point{0, 0}));
  EXPECT_EQ(doc.GetCurrentObject(), nullptr);
  EXPECT_EQ(doc.GetRuntimeIdCounter(), 0);
  EXPECT_EQ(doc.GetZIndexCounter(), 0);
  // Numbering starts again with the counter back at 0, so identifiers repeat from one project to
  // the next and are unique only within one.
  EXPECT_EQ(doc.NextRuntimeId(), "E000001");
  EXPECT_EQ(doc.NextRuntimeId(), "E000002");
}

class DocumentTest : public ::testing::Test {
 public:
  DocumentTest() : doc(test::MakeOpenDoc()), view(doc.get()) {
    pic = AddPicture(*doc, "p", 10, 10);
    action = doc->GetActionList()->AddAction();
    view.Clear();
  }
  // Has to stay above view: members are built in the order of declaration and view is built from
  // doc.get(). Destruction runs the other way, so the view goes before its document.
  std::unique_ptr<CPelioSceneDoc> doc;
  RecordingView view;
  CImageElement* pic;
  CAction* action;
};

// Runtime identifiers are "E" and the counter in at least six digits, as "E%.6d" writes it.
TEST(DocumentLifeTest, RuntimeIdsCountInSixDigitsAtLeast) {
  CPelioSceneDoc doc;
  doc.OpenEmptyProject();
  // Reads the counter instead of assuming 1, so the test holds even if opening a project has used
  // up identifiers.
  const int first = doc.GetRuntimeIdCounter() + 1;
  for (int n = first; n <= 1000001; ++n) {
    const std::string id = doc.NextRuntimeId();
    // Every number is drawn, but only those where the digit count matters are compared. 9 gives
    // E000009, 999999 still fits six digits, and 1000001 grows to E1000001 instead of being cut.
    if (n == first || n == 9 || n == 10 || n == 99999 || n == 123456 || n == 999999 || n == 1000001) {
      char expected[16];
      std::snprintf(expected, sizeof expected, "E%.6d", n);
      EXPECT_EQ(id, expected);
    }
  }
}

TEST_F(DocumentTest, CurrentContainerAndActionFollowTheSelection) {
  CSceneImage* actionImage = action->AddImage(pic);
  CSceneImage* bgImage = doc->GetBackground()->AddImage(pic);
  struct Case {
    const char* name;
    CSceneObject* selected;
    CSceneContainer* container;
    CAction* action;
    // 0 stands for a selection that sends no hint, as with a library element or nothing. The
    // comparison below then expects an empty list.
    int hint;
  };
  CBackground* bg = doc->GetBackground();
  const std::vector<Case> cases = {
      {"scene info", doc->GetSceneInfo(), bg, nullptr, 140},
      {"background", bg, bg, nullptr, 131},
      {"action", action, action, action, 120},
      {"image of action", actionImage, action, action, 110},
      {"image of background", bgImage, bg, nullptr, 110},
      {"element", pic, bg, nullptr, 0},
      {"nothing", nullptr, bg, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.Clear();
    doc->SelectObject(c.selected);
    EXPECT_EQ(doc->GetCurrentObject(), c.selected);
    EXPECT_EQ(doc->GetCurrentContainer(), c.container);
    EXPECT_EQ(doc->GetCurrentAction(), c.action);
    EXPECT_EQ(view.Hints(), c.hint ? std::vector<int>{c.hint} : std::vector<int>{});
  }
}

TEST_F(DocumentTest, SelectingAwayFromAPlayingActionStopsIt) {
  CSceneImage* image = action->AddImage(pic);
  doc->SelectObject(action);
  action->SetPlaying(true);
  doc->SelectObject(image);  // same current action: keeps playing
  EXPECT_TRUE(action->IsPlaying());
  // The document refuses to undo while the action plays, although its undo manager does hold
  // entries.
  EXPECT_FALSE(doc->CanUndoNow());
  EXPECT_TRUE(doc->GetUndoManager()->CanUndo());
  view.Clear();
  doc->SelectObject(doc->GetBackground());
  EXPECT_FALSE(action->IsPlaying());
  // The selection's hint 131 goes out first and the one for the stopped action, 126, after it.
  EXPECT_EQ(view.Hints(), (std::vector<int>{131, 126}));
  EXPECT_TRUE(doc->CanUndoNow());
}

TEST_F(DocumentTest, DeleteCurrentDeletesTheActionOrTheSelectedImages) {
  CSceneImage* a = action->AddImage(pic);
  CSceneImage* b = action->AddImage(pic);
  action->SelectImage(a, true);
  // Passing false keeps the first image selected, so both are deleted below.
  action->SelectImage(b, false);
  view.Clear();
  doc->DeleteCurrent();
  // The current image is gone: its action takes its place.
  EXPECT_EQ(view.Hints(), (std::vector<int>{114, 114, 120, 172}));
  EXPECT_EQ(doc->GetCurrentObject(), action);
  // Deleted images are only marked as such and can still be asked about through the old pointers.
  EXPECT_TRUE(a->IsDeleted() && b->IsDeleted());

  doc->SelectObject(action);
  doc->DeleteCurrent();
  EXPECT_TRUE(action->IsDeleted());
  EXPECT_EQ(doc->GetCurrentObject(), doc->GetSceneInfo());

  int entries = doc->GetUndoManager()->GetEntryCount();
  doc->DeleteCurrent();  // the scene information cannot be deleted
  EXPECT_EQ(doc->GetUndoManager()->GetEntryCount(), entries);
}

TEST_F(DocumentTest, DocumentReorderingActsOnTheLastSelectedImage) {
  CSceneImage* back = action->AddImage(pic);
  CSceneImage* middle = action->AddImage(pic);
  CSceneImage* front = action->AddImage(pic);
  EXPECT_FALSE(doc->SendToBack());  // nothing selected
  action->SelectImage(middle, true);
  action->SelectImage(front, false);
  // Refused because front, the last selected, is already foremost. With the index counted from the
  // front, the order then goes from front, middle, back to middle, back, front; MoveForward gives
  // middle, front, back. MoveBackward undoes that, and BringToFront restores the starting order.
  EXPECT_FALSE(doc->BringToFront());
  EXPECT_TRUE(doc->SendToBack());
  EXPECT_EQ(action->RawImageAt(2), front);
  EXPECT_TRUE(doc->MoveForward());
  EXPECT_EQ(action->RawImageAt(1), front);
  EXPECT_TRUE(doc->MoveBackward());
  EXPECT_TRUE(doc->BringToFront());
  EXPECT_EQ(action->RawImageAt(0), front);
  EXPECT_EQ(action->RawImageAt(2), back);
}

TEST_F(DocumentTest, DesignSizeIsAnUndoableEdit) {
  // Setting the size it already has is no edit and sends no hint.
  doc->SetDesignSize(310, 230);
  EXPECT_TRUE(view.Hints().empty());
  doc->SetDesignSize(10, 20);  // not clamped here
  EXPECT_EQ(view.Hints(), (std::vector<int>{160}));
  EXPECT_EQ(view.events[0].object, nullptr);
  EXPECT_EQ(doc->GetDesignWidth(), 10);
  view.Clear();
  doc->UndoStep();
  // Undoing repeats the edit's own hint 160 and ends with 172, as DeleteCurrent does.
  EXPECT_EQ(view.Hints(), (std::vector<int>{160, 172}));
  EXPECT_EQ(doc->GetDesignWidth(), 310);
  EXPECT_EQ(doc->GetDesignHeight(), 230);
  doc->RedoStep();
  EXPECT_EQ(doc->GetDesignHeight(), 20);
}

TEST_F(DocumentTest, LoadingRecordsAndBroadcastsNothing) {
  doc->SetLoading(true);
  CSceneImage* image = action->AddImage(pic);
  image->AddKeyFrame(5);
  action->SetName("Read");
  doc->GetBackground()->SetBKColor(5);
  doc->SetLoading(false);
  EXPECT_TRUE(view.Hints().empty());
  EXPECT_EQ(doc->GetUndoManager()->GetEntryCount(), 2);  // the element and the action
  // The colour was set all the same: loading holds back the records and hints, not the change.
  EXPECT_EQ(doc->GetBackground()->GetBKColor(), 5u);
}

// A view that changes the registry while it hears a hint.
struct MeddlingView : IDocView {
  std::function<void()> onFirst;
  int heard = 0;
  void OnUpdate(IDocView*, Hint, CSceneObject*) override {
    // The count goes up before the callback runs, so a broadcast started from inside it would not
    // run it a second time.
    if (heard++ == 0 && onFirst) onFirst();
  }
};

TEST_F(DocumentTest, ViewsMayRegisterAndUnregisterDuringABroadcast) {
  MeddlingView first, second, late;
  doc->AddView(&first);
  doc->AddView(&second);
  first.onFirst = [&] {
    doc->RemoveView(&second);
    doc->AddView(&late);
  };
  doc->UpdateAllViews(nullptr, Hint::Refresh);
  // Removal takes effect at once, even in the middle of a broadcast: second was registered when it
  // began and still hears nothing. A view added meanwhile waits for the next one.
  EXPECT_EQ(second.heard, 0);
  EXPECT_EQ(late.heard, 0);
  doc->UpdateAllViews(nullptr, Hint::Refresh);
  EXPECT_EQ(late.heard, 1);
  // The sender is left out.
  doc->UpdateAllViews(&first, Hint::Refresh);
  // first heard the two earlier broadcasts and was left out of the third as its sender, while late
  // heard the second and third.
  EXPECT_EQ(first.heard, 2);
  EXPECT_EQ(late.heard, 2);
  // These views are local to the test and the document outlives them, so they are taken off its
  // list before they go.
  doc->RemoveView(&first);
  doc->RemoveView(&late);

  view.Clear();
  doc->UpdateAllViews(nullptr, Hint::ImageTracking, Rect{1, 2, 3, 4});
  ASSERT_EQ(view.rects.size(), 1u);
  EXPECT_EQ(view.rects[0], (Rect{1, 2, 3, 4}));
  EXPECT_EQ(view.Hints(), (std::vector<int>{116}));
}

}  // namespace
}  // namespace pelio
