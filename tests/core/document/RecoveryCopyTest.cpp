// A recovery copy holds exactly what saving would write, and opens as the user's own
// project, marked modified, so that the next save goes to the user's file.
#include <gtest/gtest.h>

#include <string>

#include "document/PelioSceneDoc.h"
#include "model/ActionList.h"
#include "model/SceneInfo.h"
#include "support/FakePrompt.h"
#include "support/SceneBuilder.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

TEST(RecoveryCopy, OpensAsTheUsersProjectMarkedModified) {
  test::TempDir dir;
  auto doc = test::MakeOpenDoc();
  test::FakePrompt prompt;
  doc->SetUserPrompt(&prompt);
  doc->GetActionList()->AddAction();
  const std::string own = dir.File("own.psn");
  ASSERT_TRUE(doc->SaveProject(own));
  doc->GetSceneInfo()->SetName("Edited");
  doc->GetActionList()->AddAction();

  auto bytes = doc->ProjectFileBytes(std::string());
  ASSERT_TRUE(bytes);
  const std::string copy = dir.Write("recovery/x.psn", *bytes);

  CPelioSceneDoc restored;
  restored.SetUserPrompt(&prompt);
  ASSERT_TRUE(restored.OpenRecoveryCopy(copy, own, "own"));
  EXPECT_TRUE(restored.IsModified());
  EXPECT_EQ(restored.GetPathName(), own);
  EXPECT_FALSE(restored.IsUntitled());
  EXPECT_EQ(restored.GetSceneInfo()->GetName(), "Edited");
  EXPECT_EQ(restored.GetActionList()->ActionCount(), 2);
  // Saving writes the user's file, byte for byte what the copy held.
  ASSERT_TRUE(restored.DoFileSave());
  EXPECT_EQ(test::ReadFileBytes(own), *bytes);

  // A project never saved comes back untitled, so saving asks for a name.
  CPelioSceneDoc untitled;
  untitled.SetUserPrompt(&prompt);
  ASSERT_TRUE(untitled.OpenRecoveryCopy(copy, "", ""));
  EXPECT_TRUE(untitled.IsUntitled());
  EXPECT_TRUE(untitled.IsModified());
}

}  // namespace
}  // namespace pelio
