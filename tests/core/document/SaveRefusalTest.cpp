// A save the file system refuses is told to the user, and the file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "document/PelioSceneDoc.h"
#include "env/StringUtil.h"
#include "res/Strings.h"
#include "support/FakePrompt.h"
#include "support/SceneBuilder.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

TEST(SaveRefusal, AReadOnlyProjectIsKeptAndTheUserTold) {
  test::TempDir dir;
  auto doc = test::MakeOpenDoc();
  test::FakePrompt prompt;
  doc->SetUserPrompt(&prompt);
  const std::string path = dir.Write("ro.psn", "keep me");
  chmod(path.c_str(), 0444);
  doc->SetPathName(path);
  doc->SetUntitled(false);
  doc->SetModifiedFlag(true);
  EXPECT_FALSE(doc->DoFileSave());
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{FillIn(str::SaveFailed, path)});
  EXPECT_EQ(test::ReadFileBytes(path), "keep me");
  EXPECT_TRUE(doc->IsModified());
}

}  // namespace
}  // namespace pelio
