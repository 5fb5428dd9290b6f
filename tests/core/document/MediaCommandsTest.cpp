// The media commands: chosen and dropped files, the library's selected element, their
// messages, and that each is one undo step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "document/ModelDump.h"
#include "imaging/PictureReadAhead.h"
#include "model/ActionList.h"
#include "document/UndoManager.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "res/Strings.h"
#include "support/MediaFixtures.h"

namespace pelio {
namespace {

// Drives the document's media commands with scripted dialog answers: a test queues file choices in
// the prompt, runs a command, then reads back the messages, the images and sound of the action or
// background, the library's selection and the number of new undo steps. The fixture opens a
// project with one selected action, so a command has a container to fill. A file goes into the
// library before it is placed, so one refused by the container can still stay there as an element.
// The tests outside the fixture make their own documents, one needing a fresh document per run and
// the other a document with no project open.
class MediaCommandsTest : public ::testing::Test, public test::DocFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc->NewProject());
    action = doc->GetActionList()->AddAction();
    doc->SelectObject(action);
    // Read last, because adding the action is an undo step of its own and must not count as one of
    // the command's.
    stepsBefore = doc->GetUndoManager()->UndoStepCount();
  }
  // Steps on the undo side since the baseline, so an undo lowers the result again. A test that
  // imports directly into the library has to take the baseline anew before it counts.
  int NewSteps() const { return doc->GetUndoManager()->UndoStepCount() - stepsBefore; }
  CElementsLibrary* Lib() const { return doc->GetElementsLibrary(); }

  // Belongs to the project opened in SetUp; a test that opens another project must not use it
  // afterwards.
  CAction* action = nullptr;
  int stepsBefore = 0;
};

TEST_F(MediaCommandsTest, AddImagesOrSoundsKeepsTheLastSoundAndCounts) {
  std::string g = Gif("g.gif"), s1 = Wav("1.wav"), s2 = Wav("2.wav"), s3 = Wav("3.wav");
  std::string bad = dir.Write("bad.jpg", "nope");
  // The bad file sits between the sounds to show that a failure does not stop the rest: the GIF
  // before it and both sounds after it are still taken.
  prompt.fileLists = {{s1, g, bad, s2, s3}};
  doc->AddImagesOrSounds();
  EXPECT_EQ(prompt.events[0].choice.filter,
            std::string("所有支持的文件 (*.jpg; *.jpeg; *.gif; *.mp3; *.wav)|*.jpg; *.jpeg; *.gif; *.mp3; "
                        "*.wav|JPEG (*.jpg; *.jpeg)|"
                        "*.jpg; *.jpeg|GIF (*.gif)|*.gif|MP3 (*.mp3)|*.mp3|WAV (*.wav)|*.wav||"));
  // The bad file is reported while the files are gone through, the surplus of sounds once at the
  // end. The count of 3 is of the sounds given, though each replaced the one before and s3 alone
  // remains.
  EXPECT_EQ(prompt.MessageTexts(),
            (std::vector<std::string>{"无效的声音或图片文件" + bad + "！",
                                      "您一共添加了3首音乐，但背景和动作只能支持一首!"}));
  EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::None);
  ASSERT_NE(action->GetSound(), nullptr);
  EXPECT_EQ(action->GetSound()->GetFileName(), s3);
  EXPECT_EQ(action->ImageCount(), 1);
  EXPECT_EQ(Lib()->GetSelected(), action->GetSound());
  EXPECT_EQ(NewSteps(), 1);
  // The single step covers the library imports as well as the scene, so one undo also empties the
  // library.
  doc->UndoStep();
  EXPECT_EQ(action->ImageCount(), 0);
  EXPECT_EQ(action->GetSound(), nullptr);
  EXPECT_EQ(Lib()->ElementCount(), 0);
}

TEST_F(MediaCommandsTest, AddImagesFitsSelectsAndRefusesSounds) {
  std::string big = Gif("big.gif", 620, 230), small = Jpeg("small.jpg", 8, 8), s = Wav("s.wav");
  prompt.fileLists = {{big}};
  doc->AddImages();
  ASSERT_EQ(action->ImageCount(), 1);
  CSceneImage* fitted = action->ImageAt(0);
  // The design area is 310 x 230, so the tighter ratio is 310/620 = 0.5 and 620 x 230 becomes 310
  // x 115. The image is then centred: left is 0, and top is (230 - 115) / 2 = 57.5, cut to 57.
  EXPECT_EQ(fitted->GetWidth(), 310);
  EXPECT_EQ(fitted->GetHeight(), 115);
  EXPECT_EQ(fitted->GetCurrentState().GetLeft(), 0);
  EXPECT_EQ(fitted->GetCurrentState().GetTop(), 57);
  EXPECT_EQ(action->GetSelection(), std::vector<CSceneImage*>{fitted});
  EXPECT_EQ(doc->GetCurrentObject(), fitted);

  prompt.fileLists = {{small, s}};
  doc->AddImages();
  // The sound is refused for the scene but was imported all the same, which is why the library's
  // selection below is a sound. A new image goes in at index 0, ahead of the fitted one.
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"无效的图片文件" + s + "!"});
  EXPECT_EQ(action->GetSound(), nullptr);
  ASSERT_EQ(action->ImageCount(), 2);
  EXPECT_EQ(action->GetSelection(),
            std::vector<CSceneImage*>{action->ImageAt(0)});  // the old one is no longer selected
  EXPECT_TRUE(Lib()->GetSelected()->IsSound());              // the last file gave an element
  EXPECT_EQ(NewSteps(), 2);

  // Cancelling changes nothing and records nothing.
  prompt.fileLists = {{}};
  doc->AddImages();
  EXPECT_EQ(NewSteps(), 2);
}

TEST_F(MediaCommandsTest, AddSoundAndImportToLibrary) {
  std::string s = Wav("s.wav"), g = Gif("g.gif");
  // A picture chosen as a sound is reported and not placed, yet it stays in the library. That
  // import is the first of the two steps counted below; the WAV is the second and the cancelled
  // dialog adds none.
  prompt.files = {g};
  doc->AddSound();
  EXPECT_EQ(prompt.events[0].choice.filter,
            "所有支持的文件 (*.mp3; *.wav)|*.mp3; *.wav|MP3 (*.mp3)|*.mp3|WAV (*.wav)|*.wav||");
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"无效的声音文件" + g + "!"});
  prompt.files = {s};
  doc->AddSound();
  EXPECT_EQ(action->GetSound()->GetFileName(), s);
  EXPECT_EQ(Lib()->GetSelected(), action->GetSound());
  prompt.files = {std::nullopt};
  doc->AddSound();
  EXPECT_EQ(NewSteps(), 2);

  // Without a container selected (the scene information) AddSound does nothing.
  doc->SelectObject(doc->GetSceneInfo());
  doc->AddSound();
  EXPECT_TRUE(prompt.files.empty());

  // Clears the earlier dialogs and messages, so that index 0 below is the import's own dialog.
  prompt.events.clear();
  std::string j = Jpeg("j.jpg");
  prompt.fileLists = {{j, dir.File("none.gif")}};
  doc->ImportToLibrary(false);
  EXPECT_EQ(
      prompt.events[0].choice.filter,
      "所有支持的文件 (*.jpg; *.jpeg; *.gif; )|*.jpg; *.jpeg; *.gif; |JPEG (*.jpg; *.jpeg)|*.jpg; *.jpeg|GIF "
      "(*.gif)|*.gif||");
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"无效的图片文件" + dir.File("none.gif") + "!"});
  // The three are g.gif, left from the refused sound, s.wav and j.jpg; the missing file adds
  // nothing.
  EXPECT_EQ(Lib()->ElementCount(), 3);
  prompt.fileLists = {{dir.File("none.wav"), j}};
  doc->ImportToLibrary(true);
  EXPECT_EQ(prompt.MessageTexts().back(), "无效的声音或图片文件" + dir.File("none.wav") + "！");
  // Importing j.jpg again reuses its element, so the count stays at 3, and as the last file it
  // becomes the selected one.
  EXPECT_EQ(Lib()->GetSelected()->GetFileName(), j);
  EXPECT_EQ(Lib()->ElementCount(), 3);
  EXPECT_EQ(action->ImageCount(), 0);
}

TEST_F(MediaCommandsTest, DropOnSceneStopsAtAProject) {
  // Another project to open.
  std::string p = WriteProject("p.psn", test::ProjectText("", "<Background BKColor=\"7\"/>\r\n", ""));
  std::string x = Gif("x.gif"), y = Gif("y.gif");
  // The open project has unsaved changes, so reaching p.psn in the drop raises the save question;
  // No discards them and lets the drop go on. The answer being used up shows that the question was
  // asked.
  prompt.saveChanges = {MsgAnswer::No};
  doc->DropFilesOnScene({x, p, y});
  EXPECT_TRUE(prompt.saveChanges.empty());
  ASSERT_TRUE(doc->IsOpen());
  EXPECT_EQ(doc->GetBackground()->GetBKColor(), 7u);
  // x.gif was taken into the old project and went away with it.
  EXPECT_EQ(doc->GetElementsLibrary()->ElementCount(), 0);  // y.gif was never imported
  // A drop gathers its edits into one undo group, and switching projects halfway must not leave
  // that group open, or later edits would join it.
  EXPECT_EQ(doc->GetUndoManager()->GetGroupDepth(), 0);
  EXPECT_TRUE(prompt.Messages().empty());
}

TEST_F(MediaCommandsTest, DropOnSceneAndLibrary) {
  // Wav serves here to give the path 2.mp3; the next line overwrites the file with real MP3 data.
  std::string x = Gif("x.gif"), y = Gif("y.gif"), s1 = Wav("1.wav"), s2 = Wav("2.mp3");
  test::WriteSilentMp3(s2);
  doc->DropFilesOnScene({x, dir.File("missing.gif"), s1, y, s2});
  // A missing file in a drop is passed over without a message, unlike one chosen in a dialog, so
  // the count of sounds is the sole message.
  EXPECT_EQ(prompt.MessageTexts(),
            std::vector<std::string>{"您一共添加了2首音乐，但背景和动作只能支持一首!"});
  EXPECT_EQ(action->ImageCount(), 2);
  EXPECT_EQ(action->GetSelection().size(), 2u);
  EXPECT_EQ(action->GetSound()->GetFileName(), s2);
  EXPECT_EQ(NewSteps(), 1);

  std::string z = Jpeg("z.jpg");
  doc->DropFilesOnLibrary({z, dir.File("nothing.gif")});
  // Five elements: x, y, the two sounds and z. Dropping on the library leaves the action's images
  // alone, and its missing file is silent too.
  EXPECT_EQ(Lib()->ElementCount(), 5);
  EXPECT_EQ(Lib()->GetSelected()->GetFileName(), s2);  // the last file gave no element: unchanged
  doc->DropFilesOnLibrary({z});
  EXPECT_EQ(Lib()->GetSelected()->GetFileName(), z);
  EXPECT_EQ(action->ImageCount(), 2);
  EXPECT_EQ(prompt.Messages().size(), 1u);
}

TEST_F(MediaCommandsTest, MediaDialogsStartInTheProjectsFolder) {
  // Two empty lists, one cancelled dialog for each AddImages call; the starting folder is recorded
  // even when nothing is chosen.
  prompt.fileLists = {{}, {}};
  doc->AddImages();
  EXPECT_EQ(prompt.events.back().choice.initialFolder, "");  // untitled: the dialog's own choice
  const std::string saved = dir.File("sub/p.psn");
  std::filesystem::create_directories(dir.File("sub"));
  ASSERT_TRUE(doc->SaveProject(saved));
  doc->AddImages();
  EXPECT_EQ(prompt.events.back().choice.initialFolder, dir.File("sub"));
}

// Files chosen or dropped by the dozen have their pictures decoded on other threads while
// they are imported in turn: the elements, the scene, the messages and the selection are those
// of decoding each one in turn.
TEST(MediaCommandsAhead, ManyFilesImportAsDecodedInTurn) {
  // Builds 24 files, mostly JPEGs at odd and GIFs at even positions, with special cases placed
  // among them. Sizes grow with the position, for example 7 x 9 at i = 1 and 6 x 3 at i = 2, so a
  // picture given to the wrong element can be told apart.
  test::TempDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 24; ++i) {
    const std::string name = "p" + std::to_string(i);
    if (i == 5) {
      files.push_back(dir.Write("bad.jpg", "nope"));
    } else if (i == 9) {
      files.push_back(dir.File("s.wav"));
      ASSERT_TRUE(test::WriteWav(files.back(), 20));
    } else if (i == 13) {
      files.push_back(dir.File("old.bmp"));
      ASSERT_TRUE(test::WriteBmp(files.back(), 3, 3, {1, 2, 3}));
    } else if (i == 17) {
      files.push_back(files[2]);  // the same file again
    } else if (i % 2) {
      files.push_back(dir.File(name + ".jpg"));
      // The largest i is 23, so i * 10 reaches 230 at most and fits the byte.
      ASSERT_TRUE(test::WriteJpeg(files.back(), 6 + i, 9, {static_cast<std::uint8_t>(i * 10), 40, 90}));
    } else {
      files.push_back(dir.File(name + ".gif"));
      test::GifRecipe gif;
      gif.width = 4 + i;
      gif.height = 3;
      gif.palette = {{0, 0, 0}, {255, 0, 0}};
      gif.frames = {test::SolidGifFrame(0, 0, gif.width, gif.height, 1)};
      ASSERT_TRUE(test::WriteGif(files.back(), gif));
    }
  }
  // What a run leaves behind, held as text because element pointers of different documents cannot
  // be compared.
  struct Run {
    std::string model;
    std::vector<std::string> messages;
    std::string selected;
  };
  // Each run has its own prompt and document, so nothing carries over between thread counts. The
  // checks inside are EXPECT, since ASSERT returns without a value and cannot be used in a lambda
  // that returns a Run.
  const auto run = [&](int threads, void (*command)(CPelioSceneDoc&, const std::vector<std::string>&)) {
    test::FakePrompt prompt;
    CPelioSceneDoc doc;
    doc.SetUserPrompt(&prompt);
    doc.SetPictureThreads(threads);
    EXPECT_TRUE(doc.NewProject());
    doc.SelectObject(doc.GetActionList()->AddAction());
    // Answers the file dialog of the add and import commands; the drop takes the files as its
    // argument and leaves this unused.
    prompt.fileLists = {files};
    command(doc, files);
    Run r{DumpModel(doc), prompt.MessageTexts(),
          doc.GetElementsLibrary()->GetSelected() ? doc.GetElementsLibrary()->GetSelected()->GetName() : ""};
    doc.SetUserPrompt(nullptr);
    return r;
  };
  using Command = void (*)(CPelioSceneDoc&, const std::vector<std::string>&);
  // The lambdas capture nothing, which is what lets them convert to plain function pointers.
  const std::pair<const char*, Command> commands[] = {
      {"add", [](CPelioSceneDoc& doc, const std::vector<std::string>&) { doc.AddImagesOrSounds(); }},
      {"import", [](CPelioSceneDoc& doc, const std::vector<std::string>&) { doc.ImportToLibrary(true); }},
      {"drop", [](CPelioSceneDoc& doc, const std::vector<std::string>& f) { doc.DropFilesOnScene(f); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    // Zero threads decodes each picture in turn and gives the reference for the threaded runs.
    const Run inTurn = run(0, command);
    // Without any message here, comparing the messages below would prove nothing.
    EXPECT_FALSE(inTurn.messages.empty());
    for (int threads : {1, kReadAheadAutomatic}) {
      const Run ahead = run(threads, command);
      EXPECT_EQ(ahead.model, inTurn.model) << threads;
      EXPECT_EQ(ahead.messages, inTurn.messages) << threads;
      EXPECT_EQ(ahead.selected, inTurn.selected) << threads;
    }
  }
}

TEST(DropsWithoutAProject, SayToOpenOneFirstAndChangeNothing) {
  test::TempDir dir;
  test::FakePrompt prompt;
  CPelioSceneDoc doc;
  doc.SetUserPrompt(&prompt);
  const std::string jpg = dir.File("a.jpg");
  // A valid picture, so the refusal can come from the missing project alone and not from the file.
  ASSERT_TRUE(test::WriteJpeg(jpg, 4, 4, {1, 2, 3}));
  doc.DropFilesOnScene({jpg});
  doc.DropFilesOnLibrary({jpg});
  EXPECT_FALSE(doc.IsOpen());
  EXPECT_EQ(prompt.MessageTexts(),
            (std::vector<std::string>{std::string(str::DropNeedsProject), std::string(str::DropNeedsProject)}));
}

TEST_F(MediaCommandsTest, AddSelectedElement) {
  CElement* g = Lib()->Import(Gif("g.gif"));
  CElement* s = Lib()->Import(Wav("s.wav"));
  // Taken again after the imports, so that NewSteps counts the commands alone.
  stepsBefore = doc->GetUndoManager()->UndoStepCount();
  doc->AddSelectedElement();  // nothing selected
  EXPECT_EQ(NewSteps(), 0);
  Lib()->Select(g);
  doc->AddSelectedElement();
  // The same element may be placed twice: each call makes a separate image and selects it in place
  // of the one before.
  doc->AddSelectedElement();
  ASSERT_EQ(action->ImageCount(), 2);
  EXPECT_EQ(action->GetSelection(), std::vector<CSceneImage*>{action->ImageAt(0)});
  Lib()->Select(s);
  doc->AddSelectedElement();
  // Placing a sound drops the image selection and makes the action itself current. The three steps
  // are two images and one sound; selecting in the library records none.
  EXPECT_EQ(action->GetSound(), s);
  EXPECT_TRUE(action->GetSelection().empty());
  EXPECT_EQ(doc->GetCurrentObject(), action);
  EXPECT_EQ(NewSteps(), 3);
}

TEST_F(MediaCommandsTest, AddSelectedElementToBackground) {
  CElement* big = Lib()->Import(Jpeg("big.jpg", 620, 460));
  CElement* s = Lib()->Import(Wav("s.wav"));
  CBackground* bg = doc->GetBackground();
  stepsBefore = doc->GetUndoManager()->UndoStepCount();
  doc->AddSelectedElementToBackground();  // nothing selected
  EXPECT_EQ(NewSteps(), 0);
  Lib()->Select(big);
  doc->AddSelectedElementToBackground();
  ASSERT_EQ(bg->ImageCount(), 1);
  // Fitted into the 310 x 230 design area, the background's only selection.
  EXPECT_EQ(bg->ImageAt(0)->GetWidth(), 310);
  EXPECT_EQ(bg->ImageAt(0)->GetHeight(), 230);
  EXPECT_EQ(bg->GetSelection(), std::vector<CSceneImage*>{bg->ImageAt(0)});
  EXPECT_EQ(action->ImageCount(), 0);
  // A sound becomes the background's, which becomes the current selection.
  doc->SelectObject(action);
  Lib()->Select(s);
  doc->AddSelectedElementToBackground();
  EXPECT_EQ(bg->GetSound(), s);
  EXPECT_EQ(action->GetSound(), nullptr);
  EXPECT_EQ(doc->GetCurrentObject(), bg);
  EXPECT_EQ(NewSteps(), 2);
  doc->UndoStep();
  EXPECT_EQ(bg->GetSound(), nullptr);
}

TEST_F(MediaCommandsTest, NothingGoesIntoAnActionBeingPreviewed) {
  CElement* g = Lib()->Import(Gif("g.gif"));
  Lib()->Select(g);
  // While the action plays, the command must leave it unchanged and record no step.
  action->SetPlaying(true);
  stepsBefore = doc->GetUndoManager()->UndoStepCount();
  doc->AddSelectedElement();
  EXPECT_EQ(action->ImageCount(), 0);
  EXPECT_EQ(NewSteps(), 0);
  // The background is no part of the preview.
  doc->AddSelectedElementToBackground();
  EXPECT_EQ(doc->GetBackground()->ImageCount(), 1);
  // With the preview stopped the same command works again. It fills the current container, so the
  // action is selected anew after the background command.
  action->SetPlaying(false);
  doc->SelectObject(action);
  doc->AddSelectedElement();
  EXPECT_EQ(action->ImageCount(), 1);
}

}  // namespace
}  // namespace pelio
