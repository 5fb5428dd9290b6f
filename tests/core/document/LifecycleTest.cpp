// The document's life cycle: new, open, save, close, the title and the untitled flag,
// the save-changes question and the modified flag across undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "document/UndoManager.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneInfo.h"
#include "support/RecordingView.h"

namespace pelio {
namespace {

class LifecycleTest : public ::testing::Test, public test::DocFixture {};

TEST_F(LifecycleTest, NewProjectHintsTitleAndRenaming) {
  test::RecordingView view(doc.get());
  ASSERT_TRUE(doc->NewProject());
  EXPECT_EQ(view.Hints(), (std::vector<int>{101, 100, 100, 140}));
  EXPECT_TRUE(doc->IsOpen());
  EXPECT_FALSE(doc->IsLoading());
  EXPECT_TRUE(doc->IsUntitled());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->GetTitle(), "新场景");
  EXPECT_EQ(doc->GetCurrentObject(), doc->GetSceneInfo());
  EXPECT_FALSE(doc->GetUndoManager()->CanUndo());

  doc->GetSceneInfo()->SetName("春节");
  EXPECT_EQ(doc->GetTitle(), "春节");
  std::string path = dir.File("a.psn");
  ASSERT_TRUE(doc->SaveProject(path));
  EXPECT_FALSE(doc->IsUntitled());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->GetPathName(), path);
  EXPECT_EQ(doc->GetTitle(), "a");
  doc->GetSceneInfo()->SetName("元宵");
  EXPECT_EQ(doc->GetTitle(), "a");
}

TEST_F(LifecycleTest, UndoPastASaveMarksModified) {
  ASSERT_TRUE(doc->NewProject());
  doc->GetActionList()->AddAction();
  ASSERT_TRUE(doc->SaveProject(dir.File("u.psn")));
  EXPECT_FALSE(doc->IsModified());
  doc->UndoStep();
  EXPECT_TRUE(doc->IsModified());
  doc->RedoStep();
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(LifecycleTest, SaveChangesQuestionAnswers) {
  // Cancel keeps the project; No discards; Yes while untitled asks for a path and saves.
  ASSERT_TRUE(doc->NewProject());
  prompt.saveChanges = {MsgAnswer::Cancel};
  EXPECT_FALSE(doc->CloseProject());
  EXPECT_TRUE(doc->IsOpen());

  prompt.saveChanges = {MsgAnswer::No};
  EXPECT_TRUE(doc->CloseProject());
  EXPECT_FALSE(doc->IsOpen());
  EXPECT_EQ(doc->GetTitle(), "空");
  EXPECT_FALSE(doc->CloseProject() && doc->IsOpen());  // nothing to ask when closed

  ASSERT_TRUE(doc->NewProject());
  std::string path = dir.File("chosen.psn");
  prompt.saveChanges = {MsgAnswer::Yes};
  prompt.files = {path};
  ASSERT_TRUE(doc->NewProject());
  EXPECT_TRUE(test::ReadFileBytes(path).size() > 0);
  EXPECT_TRUE(doc->IsUntitled());  // the new project after the save
  EXPECT_TRUE(prompt.saveChanges.empty());
  // The save dialog offers the document type's own filter.
  auto asked = std::find_if(prompt.events.begin(), prompt.events.end(), [](const test::PromptEvent& e) {
    return e.kind == test::PromptEvent::Kind::SaveFile;
  });
  ASSERT_NE(asked, prompt.events.end());
  EXPECT_EQ(asked->choice.filter, "Pelio场景文件 (*.psn)|*.psn||");
  EXPECT_EQ(asked->choice.defaultExt, "psn");

  // Yes with the file chooser cancelled: nothing happens.
  prompt.saveChanges = {MsgAnswer::Yes};
  prompt.files = {std::nullopt};
  doc->GetActionList()->AddAction();
  EXPECT_FALSE(doc->CloseProject());
  EXPECT_TRUE(doc->IsOpen());
  EXPECT_EQ(doc->GetActionList()->ActionCount(), 1);

  // A saved project saves to its own path without asking for one.
  ASSERT_TRUE(doc->SaveProject(path));
  doc->GetActionList()->AddAction();
  prompt.saveChanges = {MsgAnswer::Yes};
  EXPECT_TRUE(doc->OpenProject(path));
  EXPECT_EQ(doc->GetActionList()->ActionCount(), 2);
}

TEST_F(LifecycleTest, FailedOpenLeavesTheDocumentClosed) {
  ASSERT_TRUE(doc->NewProject());
  doc->SetModifiedFlag(false);
  test::RecordingView view(doc.get());
  EXPECT_FALSE(doc->OnOpenDocument(WriteProject("x.psn", "plain text")));
  EXPECT_FALSE(doc->IsOpen());
  EXPECT_FALSE(doc->IsLoading());
  EXPECT_EQ(doc->GetTitle(), "空");
  EXPECT_EQ(doc->GetPathName(), "");
  EXPECT_EQ(doc->GetSceneInfo(), nullptr);
  EXPECT_EQ(view.Hints().front(), 101);
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"场景文件格式不正确——没有必须的场景信息！"});

  // A good file then opens with ProjectOpened and the scene information selected.
  std::string good = WriteProject("g.psn", test::ProjectText("", "<Background/>\r\n", "<Action0/>\r\n"));
  view.Clear();
  ASSERT_TRUE(doc->OnOpenDocument(good));
  EXPECT_EQ(view.Hints(), (std::vector<int>{101, 100, 140}));
  EXPECT_EQ(doc->GetTitle(), "g");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->GetSceneInfo()->GetName(), "S");
  EXPECT_EQ(doc->GetActionList()->ActionAt(0)->GetName(), "动作01");
}

}  // namespace
}  // namespace pelio
