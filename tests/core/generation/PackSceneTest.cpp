// The Pack flow: .cip and .cab packages checked by cabextract, Setup.ini, the temporary
// folder, and the failures in the order they are met.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/generation/GenerationTestSupport.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "generation/ScenePackager.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "support/FakePrompt.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::FakePrompt;
using test::PromptEvent;

// The client "installed" in a folder of the test, so that packing can be seen not to
// touch it.
struct PackEnv {
  // env is built from client's path, so client has to be declared first: members are constructed
  // in declaration order, whatever the initialiser list says. They are destroyed in reverse, so
  // client's folder outlives env.
  PackEnv() : env(client.path().string()) {}
  test::TempDir client;
  test::CGenerationEnv env;
};

// Builds an open document with one picture, shown by its single action, and one background sound.
// The picture is added before the sound, and the tests rely on that order: in a first pack the
// picture comes out as E000002.jpg and the sound as E000003.mp3.
std::unique_ptr<CPelioSceneDoc> MakeProject(const test::TempDir& dir, const std::string& name) {
  auto doc = test::MakeOpenDoc();
  doc->GetSceneInfo()->AssignName(name);
  doc->SetLoading(true);
  auto* pic = test::AddPicture(*doc, "a", 10, 10, test::WriteMedia(dir, "media/a.jpg"));
  doc->GetBackground()->SetSound(test::AddSound(*doc, "bgm", test::WriteMedia(dir, "media/bgm.mp3")));
  doc->GetActionList()->AddAction()->AddImage(pic);
  doc->SetLoading(false);
  return doc;
}

// The names cabextract lists, in its order.
std::vector<std::string> CabNames(const std::string& cab) {
  // Each row of the listing reads "size | date | name", so the text after the last bar is the
  // name. The header row is dropped because its last column is "Name", and rulers and blank lines
  // because they hold no " | ".
  auto r = test::RunCommand("cabextract -q -l '" + cab + "'");
  std::vector<std::string> out;
  size_t pos = 0;
  const std::string& text = r.output;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline ends at the end of the text. Left at npos, end + 1 would wrap
    // to 0 and the loop would start over for ever.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    size_t bar = line.rfind(" | ");
    if (bar != std::string::npos && TrimBlanks(line.substr(bar + 3)) != "Name")
      out.push_back(TrimBlanks(line.substr(bar + 3)));
    pos = end + 1;
  }
  return out;
}

// Whether the temporary directory holds nothing but what is listed in keep.
bool NothingLeftInTemp(const std::vector<std::string>& keep = {}) {
  // With ec given, a directory that cannot be opened yields no entries instead of throwing, so a
  // temporary directory that does not exist counts as empty. Only top-level names are compared;
  // what lies inside a kept folder has to be checked separately.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(GetPackTempRoot(), ec)) {
    const std::string name = entry.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) return false;
  }
  return true;
}

// Texts keep the order in which they were shown, so comparing the whole list also checks the
// sequence of the steps.
std::vector<std::string> ProgressTexts(const FakePrompt& prompt) {
  std::vector<std::string> out;
  for (const auto& e : prompt.events)
    if (e.kind == PromptEvent::Kind::ProgressText) out.push_back(e.text);
  return out;
}

TEST(PackScene, CipCarriesSetupIniAndCabDoesNot) {
  PackEnv pe;
  const std::string name = "我的场景";
  auto doc = MakeProject(pe.env.Dir(), name);
  // What someone else made in the temporary directory under a name like ours stays theirs.
  pe.env.Dir().Write("tmp/PelioScenePack/" + name + "/leftover.txt", "theirs");

  // The upper-case extension must still be taken as a .cip, which the Setup.ini expected below
  // proves.
  const std::string cip = pe.env.Dir().File("out/Scene.CIP");
  // The target folder has to exist beforehand, since packing into a missing one fails.
  fs::create_directories(pe.env.Dir().File("out"));
  FakePrompt prompt;
  prompt.files.push_back(cip);
  ASSERT_TRUE(PackScene(*doc, prompt));
  ASSERT_EQ(prompt.events[0].kind, PromptEvent::Kind::SaveFile);
  const FileChoice& choice = prompt.events[0].choice;
  EXPECT_EQ(choice.defaultExt, "cip");
  EXPECT_EQ(choice.initialName, name);
  EXPECT_TRUE(choice.promptOverwrite);
  EXPECT_EQ(choice.filter, std::string(str::PackFilter));
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{FillIn(str::PackSuccess, cip)});
  // Media are announced by their element names, "a" and "bgm", not by their file names in the
  // package. Setup.ini is written before compressing because it goes into the package itself.
  EXPECT_EQ(ProgressTexts(prompt),
            (std::vector<std::string>{
                std::string(str::PackCreatingTemp), FillIn(str::GenProgressOutput, "VBScript.pvs"),
                FillIn(str::GenProgressOutput, "a"), FillIn(str::GenProgressOutput, "bgm"),
                std::string(str::PackWritingSetup), std::string(str::PackCompressing),
                std::string(str::PackDeletingTemp)}));
  EXPECT_EQ(prompt.busyDepth, 0);
  EXPECT_TRUE(NothingLeftInTemp({"PelioScenePack"}));
  EXPECT_EQ(test::ReadFileBytes(pe.env.Dir().File("tmp/PelioScenePack/" + name + "/leftover.txt")), "theirs");
  // The client's own scene directory is left alone.
  EXPECT_FALSE(fs::exists(pe.client.File("ZIZiduv")));

  EXPECT_EQ(test::RunCommand("cabextract -q -t '" + cip + "'").status, 0);
  EXPECT_EQ(CabNames(cip), (std::vector<std::string>{"Config.pvs", "E000002.jpg", "E000003.mp3", "Setup.ini",
                                                     "VBScript.pvs"}));
  const std::string extracted = pe.env.Dir().File("x");
  ASSERT_EQ(test::RunCommand("cabextract -q -d '" + extracted + "' '" + cip + "'").status, 0);
  // The document holds the name in UTF-8 while Setup.ini carries it in GB18030, so the expected
  // bytes need the converted form in all three places.
  const std::string gbName = *Utf8ToGb18030(name);
  EXPECT_EQ(test::ReadFileBytes(extracted + "/Setup.ini"),
            "[product]\r\nVersion=1\r\nModuleID=100,31\r\nProductName=\"" + gbName +
                "\"\r\nProductVersion=1\r\nProductDescribe=\"" + gbName +
                "\"\r\n\r\n[InstallPath]\r\nInstallDir=\"$PELIOFOLDER\\ZIZiduv\\Scene\\" + gbName +
                "\"\r\n\r\n[InstallFiles]\r\nCopyDirectory=\"$EXEDIR\\\", \"$INSTDIR\\\"\r\n");

  // Any other extension gives a plain cabinet, over the old file of that name.
  const std::string cab = pe.env.Dir().File("out/Scene.cab");
  pe.env.Dir().Write("out/Scene.cab", "an old file");
  FakePrompt plain;
  plain.files.push_back(cab);
  ASSERT_TRUE(PackScene(*doc, plain));
  EXPECT_EQ(test::RunCommand("cabextract -q -t '" + cab + "'").status, 0);
  // Numbering goes on within one document: the first pack used 2 and 3, so the same two media are
  // now 4 and 5.
  EXPECT_EQ(CabNames(cab),
            (std::vector<std::string>{"Config.pvs", "E000004.jpg", "E000005.mp3", "VBScript.pvs"}));
  for (const auto& t : ProgressTexts(plain)) EXPECT_NE(t, std::string(str::PackWritingSetup));
}

TEST(PackScene, CancelledChooserDoesNothing) {
  PackEnv pe;
  auto doc = MakeProject(pe.env.Dir(), "S");
  FakePrompt prompt;
  prompt.files.push_back(std::nullopt);
  EXPECT_FALSE(PackScene(*doc, prompt));
  // The one event is the chooser itself: no progress and no message follow a cancel.
  EXPECT_EQ(prompt.events.size(), 1u);
  EXPECT_TRUE(NothingLeftInTemp());
}

TEST(PackScene, UnusableNameStopsBeforeDeleting) {
  PackEnv pe;
  pe.env.Dir().Write("tmp/PelioScenePack/keep.txt", "mine");
  // As the last part of a path, ".." would lead to the parent folder and an empty name to the
  // containing folder itself, and a separator would add a level. keep.txt is planted once and has
  // to survive all five passes.
  for (const char* name : {"..", ".x", "a\\b", "a/b", ""}) {
    SCOPED_TRACE(name);
    auto doc = MakeProject(pe.env.Dir(), name);
    FakePrompt prompt;
    prompt.files.push_back(pe.env.Dir().File("p.cip"));
    EXPECT_FALSE(PackScene(*doc, prompt));
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{std::string(str::PackCreateTempFailed)});
    EXPECT_EQ(prompt.busyDepth, 0);
    EXPECT_EQ(test::ReadFileBytes(pe.env.Dir().File("tmp/PelioScenePack/keep.txt")), "mine");
  }
}

// Both failures use the same document, and their order matters: the first needs the media still in
// place so that packing gets as far as compressing, and the second deletes the picture for good.
TEST(PackScene, FailuresNameTheirCauseAndLeaveNoTemporaryFolder) {
  PackEnv pe;
  auto doc = MakeProject(pe.env.Dir(), "S");

  // The package's folder does not exist: the message says so with the system's reason,
  // not that a DLL is missing.
  FakePrompt cab;
  const std::string missing = pe.env.Dir().File("missing/p.cab");
  cab.files.push_back(missing);
  EXPECT_FALSE(PackScene(*doc, cab));
  // The reason is taken from the standard library at run time, so the test does not depend on the
  // platform's wording.
  const std::string reason = std::make_error_code(std::errc::no_such_file_or_directory).message();
  EXPECT_EQ(cab.MessageTexts(), std::vector<std::string>{FillIn(str::PackCompressFailedBecause,
                                                                FillIn(str::CabErrBadDestination, missing) +
                                                                    FillIn(str::CabSystemReason, reason))});
  EXPECT_TRUE(NothingLeftInTemp());

  // A media file gone: the writer's message, then the packing one.
  fs::remove(pe.env.Dir().File("media/a.jpg"));
  FakePrompt gen;
  // This target's folder exists, so the missing picture is the only thing that can stop the pack.
  gen.files.push_back(pe.env.Dir().File("p.cab"));
  EXPECT_FALSE(PackScene(*doc, gen));
  EXPECT_EQ(gen.MessageTexts(), (std::vector<std::string>{FillIn(str::GenCopyFailed, "a"),
                                                          std::string(str::PackGenerateFailed)}));
  EXPECT_TRUE(NothingLeftInTemp());
  EXPECT_FALSE(fs::exists(pe.env.Dir().File("p.cab")));
}

}  // namespace
}  // namespace pelio
