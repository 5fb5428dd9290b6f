// The Generate flow through the scripted prompt: where the scene folder goes, the
// existing-scene dialog, the refusals that come before anything is created or deleted,
// the element copies and the writers' failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/generation/GenerationTestSupport.h"
#include "document/UndoManager.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "generation/SceneGenerator.h"
#include "generation/ScriptWriter.h"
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

bool Exists(const std::string& p) {
  return fs::exists(fs::path(p));
}

// A project named name: one action showing a.gif and playing s.wav, a background sound,
// and a picture that nothing uses. Its media live in media/.
struct Project {
  // The order of the Add calls fixes the library order and with it the names of the copies: a,
  // unused, s and bgm get the numbers 2, 3, 4 and 5 at the first generation, after the one image
  // has taken 1. Moving a line here changes the file names expected throughout the suite.
  explicit Project(const test::TempDir& dir, const std::string& name = "MyScene") {
    doc = test::MakeOpenDoc();
    doc->GetSceneInfo()->AssignName(name);
    // Building in the loading state records nothing for undo, and undo snapshots would take
    // runtime ids and shift the numbers of the copies.
    doc->SetLoading(true);
    gif = test::AddPicture(*doc, "a", 10, 10, test::WriteMedia(dir, "media/a.gif"));
    unused = test::AddPicture(*doc, "unused", 10, 10, test::WriteMedia(dir, "media/unused.jpg"));
    sound = test::AddSound(*doc, "s", test::WriteMedia(dir, "media/s.wav"));
    bgm = test::AddSound(*doc, "bgm", test::WriteMedia(dir, "media/bgm.mp3"));
    doc->GetBackground()->SetSound(bgm);
    CAction* action = doc->GetActionList()->AddAction();
    action->AddImage(gif);
    action->SetSound(sound);
    doc->SetLoading(false);
  }
  // Project owns just the document. The raw pointers below let a test reach one element, for
  // example to remove the sound's file, and are not deleted here.
  std::unique_ptr<CPelioSceneDoc> doc;
  CImageElement* gif;
  CImageElement* unused;
  CSoundElement* sound;
  CSoundElement* bgm;
};

// Lists files and folders alike, without descending. The error code makes a folder that cannot be
// opened give an empty list instead of an exception. Sorting is needed because directory order is
// unspecified; it goes by character code, so "old.WAV" comes before "old.mp3".
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Success(const std::string& folder, const std::string& name) {
  return FillIn(str::GenSuccess, folder, name);
}

TEST(GenerateScene, WritesIntoTheClientSceneDirectory) {
  test::TempDir client;
  test::CGenerationEnv env(client.path().string());
  Project p(env.Dir());
  FakePrompt prompt;
  // The client directory is an empty temporary folder, so ZIZiduv, Scene and MyScene all have to
  // be made by this call.
  ASSERT_TRUE(GenerateScene(*p.doc, prompt, true));

  const std::string folder = client.File("ZIZiduv/Scene/MyScene");
  // Images get E000001, the four elements E000002..E000005 in library order; the unused
  // picture (E000003) is not copied.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Config.pvs", "E000002.gif", "E000004.wav",
                                                       "E000005.mp3", "VBScript.pvs"}));
  // WriteMedia puts the file's own name into its content, so this also proves which source the
  // copy was made from.
  EXPECT_EQ(test::ReadFileBytes(folder + "/E000002.gif"), "media file media/a.gif");
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{Success(folder, "MyScene")});
  EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Information);

  // Progress texts are picked out of the mixed event list in the order shown: the script first,
  // then the used elements by their library names. The configuration gets no text of its own, and
  // neither does the unused picture.
  std::vector<std::string> progress;
  for (const auto& e : prompt.events)
    if (e.kind == PromptEvent::Kind::ProgressText) progress.push_back(e.text);
  EXPECT_EQ(progress, (std::vector<std::string>{
                          FillIn(str::GenProgressOutput, "VBScript.pvs"), FillIn(str::GenProgressOutput, "a"),
                          FillIn(str::GenProgressOutput, "s"), FillIn(str::GenProgressOutput, "bgm")}));
  // Every busy state and the progress display must be closed again by the time the flow returns;
  // the failure tests below check the same.
  EXPECT_EQ(prompt.busyDepth, 0);
  EXPECT_FALSE(prompt.progressOpen);

  // Without showSuccess the flow is silent.
  FakePrompt quiet;
  // The folder from the first run exists now, so the dialog comes up and needs an answer. Choice 0
  // is the option that replaces the existing scene.
  quiet.sceneNames.push_back(SceneNameAnswer{0, {}});
  EXPECT_TRUE(GenerateScene(*p.doc, quiet, false));
  EXPECT_TRUE(quiet.MessageTexts().empty());
}

TEST(GenerateScene, ClientMissingAsksForAFolder) {
  test::CGenerationEnv env("");
  Project p(env.Dir());
  const std::string chosen = env.Dir().File("chosen/deeper");

  // Answering No to the question about the missing client ends the flow at once, with no folder
  // dialog and no second message.
  FakePrompt no;
  no.answers.push_back(MsgAnswer::No);
  EXPECT_FALSE(GenerateScene(*p.doc, no, true));
  ASSERT_EQ(no.Messages().size(), 1u);
  EXPECT_EQ(no.Messages()[0].text, std::string(str::GenClientMissing));
  EXPECT_EQ(no.Messages()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(no.Messages()[0].icon, MsgIcon::Information);

  FakePrompt cancel;
  cancel.answers.push_back(MsgAnswer::Yes);
  // An empty path stands for a cancelled folder dialog. The flow returns false and shows nothing
  // beyond the first question.
  cancel.folders.push_back("");
  EXPECT_FALSE(GenerateScene(*p.doc, cancel, true));
  EXPECT_EQ(cancel.MessageTexts().size(), 1u);
  // Event 0 is the question, so the folder dialog has to be the very next event.
  ASSERT_EQ(cancel.events[1].kind, PromptEvent::Kind::Folder);
  EXPECT_EQ(cancel.events[1].text, std::string(str::GenBrowseRootTitle));
  EXPECT_TRUE(cancel.events[1].choice.initialName.empty());

  // A chosen folder with a trailing separator, as a drive root comes back; missing
  // folders are created.
  FakePrompt yes;
  yes.answers.push_back(MsgAnswer::Yes);
  yes.folders.push_back(chosen + "/");
  ASSERT_TRUE(GenerateScene(*p.doc, yes, true));
  EXPECT_TRUE(Exists(chosen + "/MyScene/Config.pvs"));
  EXPECT_EQ(yes.MessageTexts().back(), Success(chosen + "/MyScene", "MyScene"));
}

TEST(GenerateScene, RootFoldersKeepOneSeparator) {
  // A root consists of its separator alone, so stripping it would leave an empty path. It is kept,
  // and the join must then not add a second one: the result is "/MyScene", not "//MyScene".
  EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
  EXPECT_EQ(JoinPath(WithoutTrailingSeparator("/"), "MyScene"), "/MyScene");
  EXPECT_EQ(WithoutTrailingSeparator("/mnt/usb/"), "/mnt/usb");
  EXPECT_EQ(WithoutTrailingSeparator("/mnt/usb"), "/mnt/usb");
  EXPECT_EQ(JoinPath(WithoutTrailingSeparator("/mnt/usb/"), "MyScene"), "/mnt/usb/MyScene");
}

TEST(GenerateScene, ExistingSceneDeleteOptionReplacesIt) {
  test::TempDir client;
  test::CGenerationEnv env(client.path().string());
  Project p(env.Dir());
  const std::string folder = client.File("ZIZiduv/Scene/MyScene");
  // A folder that was never a scene still brings up the dialog.
  fs::create_directories(folder + "/sub");
  test::WriteMedia(env.Dir(), "x");
  // One small file is copied under four names, to tell apart what is moved to the trash from what
  // is simply deleted: two sounds, a text file and a file in a subfolder.
  for (const char* name : {"old.mp3", "old.WAV", "notes.txt", "sub/inner.txt"})
    std::ignore = fs::copy_file(env.Dir().File("x"), folder + "/" + name);

  FakePrompt prompt;
  prompt.sceneNames.push_back(SceneNameAnswer{0, {}});
  ASSERT_TRUE(GenerateScene(*p.doc, prompt, true));
  auto dialog = std::find_if(prompt.events.begin(), prompt.events.end(),
                             [](const PromptEvent& e) { return e.kind == PromptEvent::Kind::SceneName; });
  ASSERT_NE(dialog, prompt.events.end());
  // The dialog is given the present scene name as its text and the folder holding the scenes as
  // its initial name.
  EXPECT_EQ(dialog->text, "MyScene");
  EXPECT_EQ(dialog->choice.initialName, client.File("ZIZiduv/Scene"));

  // Nothing of the old content is left, including notes.txt and the subfolder.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Config.pvs", "E000002.gif", "E000004.wav",
                                                       "E000005.mp3", "VBScript.pvs"}));
  // Just the two sound files end up in the trash, and the upper-case extension of old.WAV counts
  // as well. notes.txt and sub are gone without a copy there.
  EXPECT_EQ(FilesIn(env.TrashFiles()), (std::vector<std::string>{"old.WAV", "old.mp3"}));

  // A second generation replaces the first; the copies carry new ids.
  FakePrompt again;
  again.sceneNames.push_back(SceneNameAnswer{0, {}});
  ASSERT_TRUE(GenerateScene(*p.doc, again, true));
  // The four library elements take fresh numbers at each generation, used or not: 2 to 5 went to
  // the first run, so this one hands out 6 to 9. Number 7 belongs to the unused picture and
  // appears nowhere.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Config.pvs", "E000006.gif", "E000008.wav",
                                                       "E000009.mp3", "VBScript.pvs"}));
  // The trash now also holds the first run's wav and mp3, but not its gif.
  EXPECT_EQ(FilesIn(env.TrashFiles()),
            (std::vector<std::string>{"E000004.wav", "E000005.mp3", "old.WAV", "old.mp3"}));
}

TEST(GenerateScene, ExistingSceneNewNameOptionRenamesUndoably) {
  test::TempDir client;
  test::CGenerationEnv env(client.path().string());
  Project p(env.Dir());
  const std::string root = client.File("ZIZiduv/Scene");
  fs::create_directories(root + "/MyScene");
  test::WriteMedia(env.Dir(), "x");
  // The file in the old folder shows whether choosing a new name leaves that folder alone.
  std::ignore = fs::copy_file(env.Dir().File("x"), root + "/MyScene/keep.txt");

  FakePrompt prompt;
  // Choice 1 is the option that takes a new name, given as the second field.
  prompt.sceneNames.push_back(SceneNameAnswer{1, "Other"});
  ASSERT_TRUE(GenerateScene(*p.doc, prompt, true));
  EXPECT_EQ(p.doc->GetSceneInfo()->GetName(), "Other");
  EXPECT_EQ(p.doc->GetTitle(), "Other");
  EXPECT_TRUE(Exists(root + "/Other/Config.pvs"));
  EXPECT_EQ(FilesIn(root + "/MyScene"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(prompt.MessageTexts().back(), Success(root + "/Other", "Other"));

  // The rename is an ordinary undoable step on the document. Undoing it here also serves the next
  // part: with the name back to MyScene, the existing folder brings up the dialog again.
  ASSERT_TRUE(p.doc->CanUndoNow());
  p.doc->UndoStep();
  EXPECT_EQ(p.doc->GetSceneInfo()->GetName(), "MyScene");

  // Cancelling the dialog writes nothing.
  FakePrompt cancel;
  // An answer without a value stands for a cancelled dialog, unlike the empty folder string used
  // for the folder dialog.
  cancel.sceneNames.push_back(std::nullopt);
  EXPECT_FALSE(GenerateScene(*p.doc, cancel, true));
  EXPECT_TRUE(cancel.MessageTexts().empty());
  EXPECT_EQ(FilesIn(root + "/MyScene"), std::vector<std::string>{"keep.txt"});
}

TEST(GenerateScene, RefusesTheProjectsOwnFolder) {
  test::TempDir client;
  test::CGenerationEnv env(client.path().string());
  Project p(env.Dir());
  const std::string folder = client.File("ZIZiduv/Scene/MyScene");
  fs::create_directories(folder);
  // The document is told that it was saved inside the folder it is about to generate into.
  // Replacing that folder would delete the project file itself, so the flow has to refuse before
  // it offers the choice.
  p.doc->SetPathName(folder + "/MyScene.psn");
  test::WriteMedia(env.Dir(), "x");
  std::ignore = fs::copy_file(env.Dir().File("x"), folder + "/MyScene.psn");

  FakePrompt prompt;  // no dialog answer: the dialog must not show
  EXPECT_FALSE(GenerateScene(*p.doc, prompt, true));
  ASSERT_EQ(prompt.Messages().size(), 1u);
  EXPECT_EQ(prompt.Messages()[0].text, std::string(str::GenOwnFolder));
  EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Exclamation);
  // A real file stands at the project's path, so a deletion would be noticed here and not just the
  // message.
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"MyScene.psn"});
}

TEST(GenerateScene, UnusableNamesAreRefusedBeforeAnythingHappens) {
  for (const char* name :
       {"..", ".hidden", "a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"}) {
    SCOPED_TRACE(name);
    // Each name gets a fresh client directory; otherwise a folder made for one name would still be
    // there when the next is checked.
    test::TempDir client;
    test::CGenerationEnv env(client.path().string());
    Project p(env.Dir(), name);
    FakePrompt prompt;
    EXPECT_FALSE(GenerateScene(*p.doc, prompt, true));
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{std::string(str::GenCannotCreateFolder)});
    // Not even the parent folders may appear, which shows that the name is checked before the root
    // is created.
    EXPECT_FALSE(Exists(client.File("ZIZiduv")));
  }
  // There is no client here either, yet the single message is the one about the empty name. That
  // check therefore comes before the question about the missing client.
  test::CGenerationEnv env("");
  Project p(env.Dir(), "");
  FakePrompt prompt;
  EXPECT_FALSE(GenerateScene(*p.doc, prompt, true));
  ASSERT_EQ(prompt.Messages().size(), 1u);
  EXPECT_EQ(prompt.Messages()[0].text, std::string(str::GenSceneNameEmpty));
  EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Information);
}

TEST(GenerateScene, RootThatCannotBeCreated) {
  test::TempDir client;
  test::CGenerationEnv env(client.path().string());
  test::WriteMedia(client, "ZIZiduv");  // a file where the folder should be
  Project p(env.Dir());
  FakePrompt prompt;
  // A folder cannot be made below a regular file, so creating the root fails and the flow ends
  // with one message.
  EXPECT_FALSE(GenerateScene(*p.doc, prompt, true));
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{std::string(str::GenCannotCreateFolder)});
}

TEST(WriteSceneFolder, CopyFailureStopsWithItsMessage) {
  test::TempDir out;
  test::CGenerationEnv env("");
  Project p(env.Dir());
  // The element stays in the library and in the action; just its file is gone, so the failure
  // comes when the copy is made. It is reported with the element's name, "s", not its path.
  fs::remove(p.sound->GetFileName());
  FakePrompt prompt;
  const std::string folder = out.File("S");
  EXPECT_FALSE(WriteSceneFolder(*p.doc, folder, prompt, true));
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{FillIn(str::GenCopyFailed, "s")});
  EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Exclamation);
  // What came before stays; the background sound after it is not copied.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Config.pvs", "E000002.gif", "VBScript.pvs"}));
  EXPECT_EQ(prompt.busyDepth, 0);
  EXPECT_FALSE(prompt.progressOpen);
}

// A missing folder is made with its parents; blanks around a new component are trimmed
// and the files go into the folder that was made.
TEST(WriteSceneFolder, WritesIntoTheFolderItCreated) {
  test::TempDir out;
  test::CGenerationEnv env("");
  Project p(env.Dir());
  FakePrompt prompt;
  // The folder is passed in directly, so neither the client nor the existing-scene dialog plays a
  // part. The blank after Scene is dropped on creation, and the success message must name the
  // folder without it.
  ASSERT_TRUE(WriteSceneFolder(*p.doc, out.File("new/Scene "), prompt, true));
  const std::string made = out.File("new/Scene");
  EXPECT_EQ(FilesIn(made), (std::vector<std::string>{"Config.pvs", "E000002.gif", "E000004.wav",
                                                     "E000005.mp3", "VBScript.pvs"}));
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{Success(made, "MyScene")});
}

TEST(WriteSceneFolder, ElementAlreadyInPlaceIsNotCopied) {
  test::TempDir out;
  const std::string folder = out.File("S");
  auto doc = test::MakeOpenDoc();
  doc->SetLoading(true);
  // The image takes E000001, so the element becomes E000002 at generation.
  auto* pic = test::AddPicture(*doc, "p", 5, 5, test::WriteMedia(out, "S/E000002.gif"));
  doc->GetActionList()->AddAction()->AddImage(pic);
  doc->SetLoading(false);
  FakePrompt prompt;
  ASSERT_TRUE(WriteSceneFolder(*doc, folder, prompt, false));
  // The content must survive: opening the target for writing before reading the source would have
  // emptied the file.
  EXPECT_EQ(test::ReadFileBytes(folder + "/E000002.gif"), "media file S/E000002.gif");
}

TEST(WriteSceneFolder, WriterFailuresShowTheirMessages) {
  test::TempDir out;
  test::CGenerationEnv env("");
  {
    Project p(env.Dir());
    const std::string folder = out.File("config");
    // A folder with the text file's name blocks writing even for a user whom file permissions
    // would not stop.
    fs::create_directories(folder + "/Config.pvs");
    FakePrompt prompt;
    EXPECT_FALSE(WriteSceneFolder(*p.doc, folder, prompt, true));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, FillIn(str::GenConfigFailed, folder + "/Config.pvs"));
    EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Information);
    // The configuration is written first, so its failure leaves neither a script nor a copied
    // medium beside the blocking folder.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Config.pvs"});
  }
  {
    Project p(env.Dir());
    const std::string folder = out.File("script");
    fs::create_directories(folder + "/VBScript.pvs");
    FakePrompt prompt;
    // Unlike the configuration's message, this one offers OK and Cancel. Cancel ends the flow with
    // false.
    prompt.answers.push_back(MsgAnswer::Cancel);
    EXPECT_FALSE(WriteSceneFolder(*p.doc, folder, prompt, true));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, FillIn(str::GenScriptFailed, folder + "/VBScript.pvs"));
    EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::None);
    EXPECT_EQ(prompt.Messages()[0].buttons, MsgButtons::OkCancel);
    // Config.pvs is a finished file here and VBScript.pvs is the blocking folder; the list shows
    // names alone and does not tell them apart.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Config.pvs", "VBScript.pvs"}));
  }
}

// The media are copied while the text files are written; when a text file fails, its
// message is the one shown, whatever the copying met, and the folder is left as if nothing
// had been copied: the new copies are gone, a file that was there already is untouched.
TEST(WriteSceneFolder, AFailedTextFileTakesBackTheMediaCopiedMeanwhile) {
  // One row of the table: what blocks the writing, what is in the folder beforehand, and the names
  // that must be there afterwards, the blocking folder included.
  struct Case {
    const char* what;
    const char* blocked;  // made a folder, so that this text file cannot be written
    bool oldCopy;         // an old copy of the picture where its copy goes
    bool unreadableSound;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"the configuration", "Config.pvs", false, false, {"Config.pvs"}},
      {"the script", "VBScript.pvs", false, false, {"Config.pvs", "VBScript.pvs"}},
      {"the configuration, an old copy there", "Config.pvs", true, false, {"Config.pvs", "E000002.gif"}},
      {"the script, an old copy there",
       "VBScript.pvs",
       true,
       false,
       {"Config.pvs", "E000002.gif", "VBScript.pvs"}},
      {"the configuration, and a sound that cannot be copied", "Config.pvs", false, true, {"Config.pvs"}},
      {"the script, and a sound that cannot be copied",
       "VBScript.pvs",
       false,
       true,
       {"Config.pvs", "VBScript.pvs"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir out;
    test::CGenerationEnv env("");
    Project p(env.Dir());
    // The sound's path is turned into a folder: it exists but cannot be copied as a file. The file
    // has to go first because the folder takes the same path.
    if (c.unreadableSound) {
      fs::remove(p.sound->GetFileName());
      fs::create_directory(p.sound->GetFileName());
    }
    const std::string folder = out.File("S");
    // This makes the scene folder as well as the blocking one inside it.
    fs::create_directories(folder + "/" + c.blocked);
    // E000002.gif is the name the picture's copy will get, since the action's image takes number
    // 1.
    if (c.oldCopy) out.Write("S/E000002.gif", "old copy");
    FakePrompt prompt;
    prompt.answers.push_back(MsgAnswer::Cancel);  // the script's message asks
    EXPECT_FALSE(WriteSceneFolder(*p.doc, folder, prompt, true));
    const std::string message = std::string(c.blocked) == "Config.pvs"
                                    ? FillIn(str::GenConfigFailed, folder + "/Config.pvs")
                                    : FillIn(str::GenScriptFailed, folder + "/VBScript.pvs");
    // Exactly one message is allowed, so in the rows with an unreadable sound the copy failure
    // must stay unreported.
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{message});
    EXPECT_EQ(FilesIn(folder), c.files);
    if (c.oldCopy) {
      // The name in the list would not show an overwritten file, so the old bytes are compared
      // too.
      EXPECT_EQ(test::ReadFileBytes(folder + "/E000002.gif"), "old copy");
    }
  }
}

// A medium that cannot be copied, with both text files written: its message, and the text
// files complete, as when they were written before the copying.
TEST(WriteSceneFolder, AFailedCopyKeepsTheWrittenTextFiles) {
  test::TempDir out;
  test::CGenerationEnv env("");
  Project p(env.Dir());
  fs::remove(p.sound->GetFileName());
  // A folder in place of the sound is a different failure from the missing file in
  // CopyFailureStopsWithItsMessage, and it must have the same result.
  fs::create_directory(p.sound->GetFileName());
  const std::string folder = out.File("S");
  FakePrompt prompt;
  EXPECT_FALSE(WriteSceneFolder(*p.doc, folder, prompt, true));
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{FillIn(str::GenCopyFailed, "s")});
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Config.pvs", "E000002.gif", "VBScript.pvs"}));
  // The script text is built again from the same document after the failure and must equal the
  // whole file, so a cut-off script would be caught.
  EXPECT_EQ(test::ReadFileBytes(folder + "/VBScript.pvs"), BuildScriptText(*p.doc));
  const std::string config = test::ReadFileBytes(folder + "/Config.pvs");
  // The closing tag has 8 characters and the line end 2, hence 10. Taking the smaller of size and
  // 10 keeps the unsigned subtraction from wrapping on a shorter file, which would make substr
  // throw.
  EXPECT_EQ(config.substr(config.size() - std::min<size_t>(config.size(), 10)), "</theme>\r\n");
}

}  // namespace
}  // namespace pelio
