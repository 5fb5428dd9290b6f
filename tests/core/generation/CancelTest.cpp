// Generate and Pack stopped by the user between two files: nothing half-written is left,
// an old scene or package stays as it was, and no failure is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/generation/GenerationTestSupport.h"
#include "env/Paths.h"
#include "generation/SceneGenerator.h"
#include "generation/ScenePackager.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/SceneInfo.h"
#include "support/FakePrompt.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::FakePrompt;

// A scene of three pictures, so that there are steps between files to stop at.
std::unique_ptr<CPelioSceneDoc> ThreePictures(const test::TempDir& dir) {
  auto doc = test::MakeOpenDoc();
  doc->GetSceneInfo()->AssignName("Stopped");
  CAction* action = doc->GetActionList()->AddAction();
  for (const char* name : {"a", "b", "c"})
    action->AddImage(
        test::AddPicture(*doc, name, 10, 10, test::WriteMedia(dir, std::string("media/") + name + ".gif")));
  return doc;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// How many progress texts a full run shows: every point to stop at.
int ProgressTexts(const FakePrompt& prompt) {
  return static_cast<int>(std::count_if(
      prompt.events.begin(), prompt.events.end(),
      [](const test::PromptEvent& e) { return e.kind == test::PromptEvent::Kind::ProgressText; }));
}

TEST(Cancel, AStoppedGenerateLeavesTheOldSceneAndNoWorkFolder) {
  test::TempDir client;
  test::CGenerationEnv env(client.path().string());
  auto doc = ThreePictures(env.Dir());
  const std::string root = client.File("ZIZiduv/Scene");
  const std::string folder = root + "/Stopped";
  fs::create_directories(folder);
  const std::string old = folder + "/Config.pvs";
  test::WriteMedia(env.Dir(), "old");
  fs::copy_file(env.Dir().File("old"), old);
  const std::string oldBytes = test::ReadFileBytes(old);

  FakePrompt full;
  full.sceneNames.push_back(SceneNameAnswer{0, {}});
  ASSERT_TRUE(ChooseSceneTarget(*doc, full, std::nullopt));
  const int points = 4;  // the scripts, then one for each picture
  for (int stopAt = 1; stopAt <= points; ++stopAt) {
    SCOPED_TRACE(stopAt);
    FakePrompt prompt;
    prompt.sceneNames.push_back(SceneNameAnswer{0, {}});
    prompt.cancelAfterProgressTexts = stopAt;
    EXPECT_FALSE(GenerateScene(*doc, prompt, true));
    EXPECT_TRUE(prompt.Messages().empty()) << prompt.MessageTexts().front();
    EXPECT_EQ(Entries(root), std::vector<std::string>{"Stopped"});
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"Config.pvs"});
    EXPECT_EQ(test::ReadFileBytes(old), oldBytes);
    EXPECT_EQ(ProgressTexts(prompt), stopAt);
  }
  // Not stopped, it replaces the old scene.
  FakePrompt through;
  through.sceneNames.push_back(SceneNameAnswer{0, {}});
  ASSERT_TRUE(GenerateScene(*doc, through, false));
  EXPECT_EQ(ProgressTexts(through), points);
  EXPECT_EQ(Entries(folder).size(), 5u);
}

TEST(Cancel, AStoppedPackLeavesNoPackageAndNoTemporaryFolder) {
  test::TempDir client;
  test::CGenerationEnv env(client.path().string());
  auto doc = ThreePictures(env.Dir());
  const std::string package = env.Dir().File("out/Stopped.cip");
  fs::create_directories(env.Dir().File("out"));

  FakePrompt full;
  full.files.push_back(package);
  ASSERT_TRUE(PackScene(*doc, full));
  const int points = ProgressTexts(full) - 1;  // the temporary folder's removal comes after the work
  ASSERT_GE(points, 6);
  fs::remove(package);
  for (int stopAt = 1; stopAt <= points; ++stopAt) {
    SCOPED_TRACE(stopAt);
    FakePrompt prompt;
    prompt.files.push_back(package);
    prompt.cancelAfterProgressTexts = stopAt;
    EXPECT_FALSE(PackScene(*doc, prompt));
    EXPECT_TRUE(prompt.Messages().empty()) << prompt.MessageTexts().front();
    EXPECT_EQ(Entries(env.Dir().File("out")), std::vector<std::string>{});
    EXPECT_EQ(Entries(GetPackTempRoot()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace pelio
