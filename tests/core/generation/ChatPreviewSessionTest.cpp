// The chat-window preview's session on a project in memory: the same states as a play of
// the generated folder, a new window size, edits picked up by a rebuild, and nothing of
// the project changed or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/generation/GenerationTestSupport.h"
#include "document/ModelDump.h"
#include "document/UndoManager.h"
#include "generation/player/ChatPreviewSession.h"
#include "generation/player/ScenePlayer.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "support/FakePrompt.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

using test::Key;
using test::Place;
using test::Refresh;

struct Scene {
  test::TempDir dir;
  std::unique_ptr<CPelioSceneDoc> doc = test::MakeOpenDoc();
  CSceneImage* mover = nullptr;
  CSceneImage* corner = nullptr;

  Scene() {
    auto* pic = test::AddPicture(*doc, "p", 10, 10, test::WriteMedia(dir, "p.jpg"));
    corner = doc->GetBackground()->AddImage(pic);
    corner->AssignSize(10, 10);
    Place(Key(corner, 0), 290, 200, true, false, 1, 1);  // anchored to the bottom-right
    Refresh(corner);
    CAction* action = doc->GetActionList()->AddAction();
    action->SetAnimationInterval(40);
    mover = action->AddImage(pic);
    mover->AssignSize(10, 10);
    Place(Key(mover, 0), 0, 0, true, true);
    Place(Key(mover, 4), 40, 20);
    Refresh(mover);
  }
};

std::string Lines(const CChatPreviewSession& s) {
  std::string out;
  for (const auto& img : s.Images())
    out += img.id + " " + (img.visible ? "v " : "h ") + CScenePlayer::FormatNumber(img.left) + "," +
           CScenePlayer::FormatNumber(img.top) + "\n";
  return out;
}

TEST(ChatPreviewSession, RunsLikeAPlayOfTheGeneratedFolder) {
  Scene scene;
  const std::string corner = scene.corner->GetRuntimeId(), mover = scene.mover->GetRuntimeId();
  CChatPreviewSession session;
  ASSERT_TRUE(session.Rebuild(*scene.doc, 400, 300)) << session.LastError();
  EXPECT_EQ(Lines(session), corner + " v 380,270\n" + mover + " h 0,0\n");
  EXPECT_FALSE(session.IsRunning());
  ASSERT_TRUE(session.ChooseAction(0));
  EXPECT_TRUE(session.IsRunning());
  EXPECT_EQ(session.IntervalMs(), 40);
  ASSERT_TRUE(session.Tick());
  EXPECT_EQ(Lines(session), corner + " v 380,270\n" + mover + " v 10,5\n");
  ASSERT_TRUE(session.Resize(310, 230));
  EXPECT_EQ(Lines(session), corner + " v 290,200\n" + mover + " v 10,5\n");
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(session.Tick());
  // Past its last unit an action that does not loop hides its images and stops.
  EXPECT_EQ(Lines(session), corner + " v 290,200\n" + mover + " h 40,20\n");
  EXPECT_FALSE(session.IsRunning());
  EXPECT_FALSE(session.ChooseAction(1));

  // Back to no action: the scene as it opens, at the window's size.
  ASSERT_TRUE(session.ChooseAction(0));
  ASSERT_TRUE(session.Tick());
  ASSERT_TRUE(session.Resize(400, 300));
  ASSERT_TRUE(session.ChooseAction(-1));
  EXPECT_EQ(Lines(session), corner + " v 380,270\n" + mover + " h 0,0\n");
  EXPECT_FALSE(session.IsRunning());
}

TEST(ChatPreviewSession, RebuildTakesEditsAndTouchesNothing) {
  Scene scene;
  CChatPreviewSession session;
  ASSERT_TRUE(session.Rebuild(*scene.doc, 310, 230));
  ASSERT_TRUE(session.ChooseAction(0));
  ASSERT_TRUE(session.Tick());
  Key(scene.mover, 0)->SetLeft(100);
  Refresh(scene.mover);
  DumpOptions saved;
  saved.transient = false;
  const std::string dump = DumpModel(*scene.doc, saved);
  const bool modified = scene.doc->IsModified();
  const bool canUndo = scene.doc->GetUndoManager()->CanUndo();
  const bool canRedo = scene.doc->GetUndoManager()->CanRedo();
  ASSERT_TRUE(session.Rebuild(*scene.doc, 310, 230));
  // The chosen action starts again from its first unit, with the edit.
  EXPECT_EQ(session.Action(), 0);
  EXPECT_EQ(session.Images()[1].left, 100);
  EXPECT_EQ(DumpModel(*scene.doc, saved), dump);
  EXPECT_EQ(scene.doc->IsModified(), modified);
  EXPECT_EQ(scene.doc->GetUndoManager()->CanUndo(), canUndo);
  EXPECT_EQ(scene.doc->GetUndoManager()->CanRedo(), canRedo);
  // Nothing is written beside the media,.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scene.dir.path()), {}), 1);  // p.jpg

  scene.doc->GetActionList()->DeleteAction(scene.doc->GetActionList()->ActionAt(0));
  ASSERT_TRUE(session.Rebuild(*scene.doc, 310, 230));
  EXPECT_EQ(session.Action(), -1);
  EXPECT_EQ(session.ActionCount(), 0);
}

}  // namespace
}  // namespace pelio
