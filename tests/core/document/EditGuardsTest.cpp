// Edits that the views will reach: a deleted image is never the target of an edit, keyframe
// changes and their undo show the image at its action's time, and sizes from a stored file
// never reach a division as zero.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "document/PelioSceneDoc.h"
#include "document/UndoManager.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneImage.h"
#include "support/RecordingView.h"
#include "support/RelayingView.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

using test::AddPicture;
using test::RecordingView;

// Edits a small scene and reads the result from the model, the undo manager and a recording view.
// The first fixture starts each test with an open document whose single action holds one 40 x 20
// picture. Its tests share a pattern: bring the image to a known state, take a baseline, make the
// edit, then step through undo and redo and compare. The second fixture opens its document from
// project text instead, because its case is a size that the file leaves out.
class EditGuardsTest : public ::testing::Test {
 public:
  EditGuardsTest() : doc(test::MakeOpenDoc()), view(doc.get()) {
    pic = AddPicture(*doc, "p", 40, 20);
    action = doc->GetActionList()->AddAction();
    image = action->AddImage(pic);
  }

  CUndoManager& Undo() { return *doc->GetUndoManager(); }

  // Declared before the view, since members are built in this order and the view's constructor
  // takes the document's pointer; the view is also destroyed first.
  std::unique_ptr<CPelioSceneDoc> doc;
  RecordingView view;
  CImageElement* pic = nullptr;
  CAction* action = nullptr;
  CSceneImage* image = nullptr;
};

TEST_F(EditGuardsTest, ADeletedCurrentImageGivesWayToItsContainerAndTakesNoEdits) {
  action->SelectImage(image, true);
  ASSERT_EQ(doc->GetCurrentObject(), image);
  doc->DeleteCurrent();
  ASSERT_TRUE(image->IsDeleted());
  EXPECT_EQ(doc->GetCurrentObject(), action);

  // The baseline is taken after the deletion, so the deletion's own undo entry and modified flag
  // do not count against the edits below.
  doc->SetModifiedFlag(false);
  const int entries = Undo().GetEntryCount();
  const Rect before = image->GetViewRect();
  view.Clear();
  image->SetRect(before.left + 5, before.top, 99, 99);
  image->SetVisible(false);
  image->SetName("ghost");
  image->SetAlign(0);
  image->SetHoriAnchor(2);
  EXPECT_EQ(image->AddKeyFrame(30), nullptr);
  EXPECT_EQ(Undo().GetEntryCount(), entries);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(image->GetViewRect(), before);
  EXPECT_TRUE(image->GetCurrentState().GetVisible());
  EXPECT_EQ(view.Hints(), std::vector<int>{});

  // Undo brings the image back; a removal by the other path gives way too.
  doc->UndoStep();
  // The same pointer serves after the undo: deleting only marks the image, and undo clears the
  // mark.
  EXPECT_FALSE(image->IsDeleted());
  action->SelectImage(image, true);
  ASSERT_TRUE(action->RemoveImage(image));
  EXPECT_EQ(doc->GetCurrentObject(), action);
}

TEST_F(EditGuardsTest, KeyframeRemovalAndItsUndoShowTheImageAtTheActionsTime) {
  // Frames at 0 and 20 hold left 0 and 100, so the tween at time 10 gives 0 + 100 * 10 / 20 = 50.
  CKeyFrame* end = image->AddKeyFrame(20);
  end->SetLeft(100);
  image->FindKeyFrame(0)->SetLeft(0);
  ASSERT_TRUE(image->CreateTween(0));
  action->SetCurrentTime(10);
  ASSERT_EQ(image->GetCurrentState().GetLeft(), 50);

  // Without its end frame the tween has nowhere to go, so frame 0's left of 0 holds at time 10.
  ASSERT_TRUE(image->RemoveKeyFrame(20));
  EXPECT_EQ(image->GetCurrentState().GetTime(), 10);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 0);
  doc->UndoStep();
  EXPECT_EQ(image->GetCurrentState().GetTime(), 10);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 50);
  doc->RedoStep();
  EXPECT_EQ(image->GetCurrentState().GetTime(), 10);
  EXPECT_EQ(image->GetCurrentState().GetLeft(), 0);
}

TEST_F(EditGuardsTest, UndoingADesignSizeChangePutsTheImagesBackExactly) {
  test::RelayingView canvas(*doc);
  CSceneImage* stretched = doc->GetBackground()->AddImage(AddPicture(*doc, "s", 20, 10));
  stretched->SetHoriStretch(true);
  CSceneImage* centred = doc->GetBackground()->AddImage(AddPicture(*doc, "c", 30, 10));
  centred->SetHoriAnchor(2);
  // MoveTo takes view coordinates while GetRect counts from the anchor. The difference of the two
  // lefts is the anchor's offset, and adding 100 to it makes the anchored left 100.
  centred->MoveTo(centred->GetViewRect().left - centred->GetRect().left + 100, centred->GetViewRect().top);
  ASSERT_EQ(centred->GetRect().left, 100);

  doc->SetDesignSize(50, 230);
  // The shrunk values are remembered, not calculated, because redo has to reproduce exactly what
  // the first resize gave.
  const int shrunkWidth = stretched->GetWidth();
  const int shrunkLeft = centred->GetRect().left;
  EXPECT_NE(shrunkWidth, 20);
  doc->UndoStep();
  EXPECT_EQ(doc->GetDesignWidth(), 310);
  EXPECT_EQ(stretched->GetWidth(), 20);
  EXPECT_EQ(centred->GetRect().left, 100);
  doc->RedoStep();
  EXPECT_EQ(doc->GetDesignWidth(), 50);
  EXPECT_EQ(stretched->GetWidth(), shrunkWidth);
  EXPECT_EQ(centred->GetRect().left, shrunkLeft);
}

class StoredSizesTest : public ::testing::Test, public test::DocFixture {};

TEST_F(StoredSizesTest, ADesignAreaOfNoSizeReadsAsOneAndItsResizeMovesNothing) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"S\">\r\n<Designer/>\r\n"
      "<ElementsLibrary>\r\n</ElementsLibrary>\r\n<Background/>\r\n<ActionList>\r\n</ActionList>\r\n"
      "</Scene>\r\n";
  ASSERT_TRUE(doc->OnOpenDocument(WriteProject("p.psn", text)));
  EXPECT_EQ(doc->GetDesignWidth(), 1);
  EXPECT_EQ(doc->GetDesignHeight(), 1);

  CImageElement* pic = AddPicture(*doc, "p", 40, 20);
  CSceneImage* image = doc->GetBackground()->AddImage(pic);
  image->SetHoriAnchor(2);
  image->SetVertAnchor(1);
  // Taken after the anchors are set, so only the resize can make a difference.
  const Rect before = image->GetRect();
  doc->OnDesignAreaResized(0, 0, 310, 230);
  EXPECT_EQ(image->GetRect(), before);
}

}  // namespace
}  // namespace pelio
