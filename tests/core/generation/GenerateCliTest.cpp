// pelioscene-cli generate, pack and play on a project saved to disk, with the prompts'
// answers coming from the options.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/generation/GenerationTestSupport.h"
#include "env/StringUtil.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "support/FakePrompt.h"
#include "support/MediaFixtures.h"
#include "support/SceneBuilder.h"
#include "support/Shell.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;

// The result is one shell command line: PinLanguage's text, the program's path in single quotes,
// then args as they stand. Callers quote their own paths and values, and a path holding a single
// quote would end the quoting early.
std::string Cli(const std::string& args) {
  return test::PinLanguage(Language::Chinese) + "'" + PELIO_CLI_PATH + "' " + args;
}

// A saved project "CliScene" with one action showing a real JPEG and a real GIF.
std::string SaveProject(const test::TempDir& dir) {
  const std::string jpg = dir.File("media/p.jpg"), gif = dir.File("media/g.gif");
  fs::create_directories(dir.File("media"));
  // Checked with EXPECT because ASSERT returns without a value, which a function returning a
  // string cannot do.
  EXPECT_TRUE(test::WriteJpeg(jpg, 8, 6, {200, 10, 10}));
  test::GifRecipe layout;
  layout.width = 4;
  layout.height = 4;
  layout.palette = {{0, 0, 0}, {255, 255, 255}};
  layout.frames = {test::SolidGifFrame(0, 0, 4, 4, 1)};
  EXPECT_TRUE(test::WriteGif(gif, layout));
  auto doc = test::MakeOpenDoc();
  test::FakePrompt prompt;
  doc->SetUserPrompt(&prompt);
  // This name becomes the folder below the root, so the tests look for CliScene there.
  doc->GetSceneInfo()->AssignName("CliScene");
  CAction* action = doc->GetActionList()->AddAction();
  action->AddImage(test::AddPicture(*doc, "p", 8, 6, jpg));
  action->AddImage(test::AddPicture(*doc, "g", 4, 4, gif));
  const std::string path = dir.File("project/CliScene.psn");
  fs::create_directories(dir.File("project"));
  EXPECT_TRUE(doc->SaveProject(path));
  return path;
}

TEST(GenerateCli, GenerateWithEveryExistingAnswer) {
  test::CGenerationEnv env("");
  const std::string project = SaveProject(env.Dir());
  const std::string root = env.Dir().File("root");
  const std::string folder = root + "/CliScene";

  // The root does not exist yet, so this run has to make it as well as the scene folder.
  auto first = test::RunCommand(Cli("generate '" + project + "' --root '" + root + "'"));
  ASSERT_EQ(first.status, 0) << first.output;
  // The message on standard error, the folder on standard output.
  EXPECT_EQ(first.output, "info: " + FillIn(str::GenSuccess, folder, "CliScene") + "\n" + folder + "\n");
  EXPECT_TRUE(test::XmllintAccepts(folder + "/Config.pvs"));

  // The same command now meets the folder just written. Without --existing the scene name question
  // is answered with Cancel, so the run prints the question, that answer and the hint, and ends
  // with 1.
  auto fail = test::RunCommand(Cli("generate '" + project + "' --root '" + root + "'"));
  EXPECT_EQ(fail.status, 1);
  EXPECT_EQ(fail.output, "question: " + std::string(str::SceneNameDlgText) + " [" +
                             std::string(str::ShellCancel) + "]\n" +
                             "error: " + std::string(str::CliHintExisting) + "\n");

  auto replace = test::RunCommand(Cli("generate '" + project + "' --root '" + root + "' --existing replace"));
  EXPECT_EQ(replace.status, 0) << replace.output;

  // A colon is refused in a name. The option itself is well formed, so the status is 1 and not the
  // 2 that BadUsage expects for "--existing maybe".
  auto bad = test::RunCommand(Cli("generate '" + project + "' --root '" + root + "' --existing rename=a:b"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("note: " + std::string(str::NameCheckBadChars)), std::string::npos) << bad.output;

  const std::string before = test::ReadFileBytes(project);
  // The inner quotes keep the leading blank inside one shell argument. The name loses that blank
  // and the trailing dots, so " New.." gives the folder New.
  auto renamed =
      test::RunCommand(Cli("generate '" + project + "' --root '" + root + "' --existing 'rename= New..'"));
  EXPECT_EQ(renamed.status, 0) << renamed.output;
  EXPECT_TRUE(fs::exists(root + "/New/Config.pvs"));
  EXPECT_EQ(test::ReadFileBytes(project), before);  // not saved without --save

  // With --save the new name also reaches the project file, which a second document reads back
  // from disk.
  auto saved = test::RunCommand(
      Cli("generate '" + project + "' --root '" + root + "' --existing rename=Third --save"));
  EXPECT_EQ(saved.status, 0) << saved.output;
  CPelioSceneDoc reread;
  test::FakePrompt prompt;
  reread.SetUserPrompt(&prompt);
  ASSERT_TRUE(reread.OnOpenDocument(project));
  EXPECT_EQ(reread.GetSceneInfo()->GetName(), "Third");
}

TEST(GenerateCli, NoRootAndNoClient) {
  test::CGenerationEnv env("");
  const std::string project = SaveProject(env.Dir());
  // With neither a client nor --root, the question about the missing client is answered No and the
  // hint about the root follows.
  auto r = test::RunCommand(Cli("generate '" + project + "'"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "info: " + std::string(str::GenClientMissing) + " [" + std::string(str::CliAnswerNo) +
                          "]\n" + "error: " + std::string(str::CliHintRoot) + "\n");

  // The client's scene directory when there is one.
  test::TempDir client;
  // env left this variable unset; with it set, the same command needs no --root.
  test::ScopedEnv installed("PELIO_CLIENT_DIR", client.path().string());
  auto ok = test::RunCommand(Cli("generate '" + project + "'"));
  EXPECT_EQ(ok.status, 0) << ok.output;
  EXPECT_TRUE(fs::exists(client.File("ZIZiduv/Scene/CliScene/VBScript.pvs")));
}

TEST(GenerateCli, PackAndPlayAProject) {
  test::CGenerationEnv env("");
  const std::string project = SaveProject(env.Dir());
  const std::string cip = env.Dir().File("CliScene.Cip");
  auto pack = test::RunCommand(Cli("pack '" + project + "' '" + cip + "'"));
  ASSERT_EQ(pack.status, 0) << pack.output;
  EXPECT_EQ(pack.output, "info: " + FillIn(str::PackSuccess, cip) + "\n");
  // cabextract must be installed: -t tests the archive's contents, and -l below lists its names.
  EXPECT_EQ(test::RunCommand("cabextract -q -t '" + cip + "'").status, 0);
  EXPECT_NE(test::RunCommand("cabextract -q -l '" + cip + "'").output.find("Setup.ini"), std::string::npos);

  auto play = test::RunCommand(Cli("play '" + project + "' --action 0 --ticks 1"));
  EXPECT_EQ(play.status, 0) << play.output;
  // rfind with position 0 compares at the start of the text alone, so only the first line is fixed
  // and what follows it is left open.
  EXPECT_EQ(play.output.rfind("step 0 init 310x230\n", 0), 0u) << play.output;
}

TEST(GenerateCli, BadUsage) {
  // The test creates no a.psn, so status 2 rather than 1 shows that the arguments are refused
  // before a project is opened.
  for (const char* args : {"generate", "generate a.psn --existing maybe", "generate a.psn --root",
                           "generate a b", "generate a.psn --frob", "pack", "pack a.psn", "pack a.psn b c"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(test::RunCommand(Cli(args)).status, 2);
  }
  // A project that cannot be read fails with the reader's message.
  test::CGenerationEnv env("");
  auto missing = test::RunCommand(
      Cli("generate '" + env.Dir().File("none.psn") + "' --root '" + env.Dir().File("r") + "'"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output.rfind("error: ", 0), 0u) << missing.output;
}

}  // namespace
}  // namespace pelio
