// The project file: the exact layout the writer produces, the reader's defaults, its
// messages and questions, and what it skips.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "document/ModelDump.h"
#include "imaging/PictureReadAhead.h"
#include "env/TextEncoding.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "support/FakePrompt.h"
#include "xml/XmlDoc.h"

namespace pelio {
namespace {

using test::DocFixture;
using test::ProjectText;

// The declaration carries no line break, so the expected texts in these tests append the root
// element straight to it.
const char kDecl[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";

// The tests take doc, prompt and dir from DocFixture. Open writes under the same name, p.psn, on
// each call, so a test that opens several texts in a loop reuses one path and one doc.
class ProjectFileTest : public ::testing::Test, public DocFixture {
 protected:
  // Opens a project text; the scripted answers come from the caller.
  bool Open(const std::string& utf8) { return doc->OnOpenDocument(WriteProject("p.psn", utf8)); }
};

// The defaults are checked twice, through the getters and then in the saved text, so a default
// that changes has to be changed in both halves.
TEST_F(ProjectFileTest, TemplateGivesTheDefaultsAndWritesTheMinimalFile) {
  ASSERT_TRUE(doc->NewProject());
  EXPECT_EQ(doc->GetSceneInfo()->GetName(), "新场景");
  EXPECT_EQ(doc->GetDesignWidth(), 310);
  EXPECT_EQ(doc->GetDesignHeight(), 230);
  CBackground* bg = doc->GetBackground();
  EXPECT_EQ(bg->GetName(), "背景");
  EXPECT_EQ(bg->GetBKColor(), 16777215u);
  EXPECT_EQ(bg->GetSysLinkColor(), 0u);  // the template's SysLink is not read
  EXPECT_EQ(bg->GetSysMsgColor(), 0u);
  EXPECT_EQ(bg->GetMinWidth(), 310);
  EXPECT_EQ(bg->GetMinHeight(), 230);
  EXPECT_EQ(bg->GetSound(), nullptr);
  EXPECT_EQ(bg->RawImageCount(), 0);
  EXPECT_EQ(doc->GetActionList()->RawActionCount(), 0);
  // Creating a project from the template must raise no message or question.
  EXPECT_TRUE(prompt.events.empty());

  std::string path = dir.File("new.psn");
  ASSERT_TRUE(doc->SaveProject(path));
  // The text is compared whole, so attribute order, CRLF line ends and the self-closed form of
  // empty containers are part of the check. With no sound set, Background has no Sound attribute
  // at all; when there is one, it stands between Name and Type, as the next test shows.
  EXPECT_EQ(ReadProjectText(path),
            std::string(kDecl) +
                "<Scene Name=\"新场景\" Author=\"\" Mail=\"\" Homepage=\"\">\r\n"
                "<Designer Width=\"310\" Height=\"230\"/>\r\n"
                "<ElementsLibrary/>\r\n"
                "<Background Name=\"背景\" Type=\"3\" LoopSound=\"0\" BKColor=\"16777215\" FriendColor=\"0\" "
                "SelfColor=\"0\" MsgColor=\"0\" SysLinkColor=\"0\" SysMsgColor=\"0\" MinWidth=\"310\" "
                "MinHeight=\"230\" PreviewColor=\"false\"/>\r\n"
                "<ActionList/>\r\n"
                "</Scene>\r\n");
  // GB18030 on disk: the scene name is not UTF-8 there.
  EXPECT_EQ(test::ReadFileBytes(path).find("新场景"), std::string::npos);
}

// Builds a model through the editing calls, compares the complete saved text, then reads that file
// back. A change to the layout shows in the text comparison, a change to the reader in the checks
// after it.
TEST_F(ProjectFileTest, FullLayoutImageOrderAndFrames) {
  std::string gifA = Gif("a.gif", 40, 30), gifB = Gif("b.gif"), jpg = Jpeg("c.jpg"), wav = Wav("s.wav");
  ASSERT_TRUE(doc->NewProject());
  CElementsLibrary* lib = doc->GetElementsLibrary();
  auto* a = static_cast<CImageElement*>(lib->Import(gifA));
  auto* b = static_cast<CImageElement*>(lib->Import(gifB));
  auto* c = static_cast<CImageElement*>(lib->Import(jpg));
  auto* s = static_cast<CSoundElement*>(lib->Import(wav));
  // Import hands back a general element, and the static casts above rely on the kind of file: GIF
  // and JPEG give image elements, WAV a sound. A failed import gives null, which has to stop the
  // test here, before the pointers are used.
  ASSERT_TRUE(a && b && c && s);
  CBackground* bg = doc->GetBackground();
  // AddImage puts each at the front: after these the list is front c, middle b, back a.
  bg->AddImage(a);
  bg->AddImage(b);
  bg->AddImage(c);
  bg->SetSound(s);
  CAction* act = doc->GetActionList()->AddAction();
  CSceneImage* img = act->AddImage(a);
  // The image already holds a keyframe at time 0 when it is added, so this one becomes Frame1. It
  // starts from the earlier frame's values: after the two setters below, Top is still 100 and
  // Visible still 1 in the expected text.
  CKeyFrame* k = img->AddKeyFrame(5);
  ASSERT_NE(k, nullptr);
  k->SetLeft(-7);
  k->SetVertStretch(2);
  // The tween shows in the file as Animate="1" on the frame at time 0, where it begins; the frame
  // at 5 keeps Animate="0".
  ASSERT_TRUE(img->CreateTween(0));
  // The action has no sound of its own, so the file holds UseBKSound="1" and no Sound attribute.
  act->SetUseBKSound(true);

  std::string path = dir.File("full.psn");
  ASSERT_TRUE(doc->SaveProject(path));
  // Elements imported by a full path are written with it, although the files lie in the same
  // folder as the project. The expected paths therefore need this prefix.
  std::string d = dir.path().string() + "/";
  // Images are numbered from back to front, so a is Image0 although it is the last in the list.
  // New images are centred in the 310 x 230 design area with the halves rounded down: a, 40 x 30,
  // lands at (310-40)/2 = 135 and (230-30)/2 = 100; b, 4 x 3, at 153 and 227/2 = 113; c, 8 x 8, at
  // 151 and 111.
  EXPECT_EQ(
      ReadProjectText(path),
      std::string(kDecl) + "<Scene Name=\"新场景\" Author=\"\" Mail=\"\" Homepage=\"\">\r\n" +
          "<Designer Width=\"310\" Height=\"230\"/>\r\n<ElementsLibrary>\r\n" +
          "<Element0 Name=\"a\" FileName=\"" + d + "a.gif\"/>\r\n" + "<Element1 Name=\"b\" FileName=\"" + d +
          "b.gif\"/>\r\n" + "<Element2 Name=\"c\" FileName=\"" + d + "c.jpg\"/>\r\n" +
          "<Element3 Name=\"s\" FileName=\"" + d + "s.wav\"/>\r\n" +
          "</ElementsLibrary>\r\n"
          "<Background Name=\"背景\" Sound=\"" +
          d + "s.wav\" Type=\"3\" LoopSound=\"0\" BKColor=\"16777215\" FriendColor=\"0\" SelfColor=\"0\" " +
          "MsgColor=\"0\" SysLinkColor=\"0\" SysMsgColor=\"0\" MinWidth=\"310\" MinHeight=\"230\" " +
          "PreviewColor=\"false\">\r\n" + "<Image0 Name=\"a\" FileName=\"" + d +
          "a.gif\" Width=\"40\" Height=\"30\" IsHoriStretch=\"false\" IsVertStretch=\"false\" "
          "Align=\"1\">\r\n" +
          "<Frame0 Time=\"0\" Visible=\"1\" Left=\"135\" Top=\"100\" Animate=\"0\" HoriStretch=\"0\" "
          "VertStretch=\"0\"/>\r\n</Image0>\r\n" +
          "<Image1 Name=\"b\" FileName=\"" + d +
          "b.gif\" Width=\"4\" Height=\"3\" IsHoriStretch=\"false\" IsVertStretch=\"false\" "
          "Align=\"1\">\r\n" +
          "<Frame0 Time=\"0\" Visible=\"1\" Left=\"153\" Top=\"113\" Animate=\"0\" HoriStretch=\"0\" "
          "VertStretch=\"0\"/>\r\n</Image1>\r\n" +
          "<Image2 Name=\"c\" FileName=\"" + d +
          "c.jpg\" Width=\"8\" Height=\"8\" IsHoriStretch=\"false\" IsVertStretch=\"false\" "
          "Align=\"1\">\r\n" +
          "<Frame0 Time=\"0\" Visible=\"1\" Left=\"151\" Top=\"111\" Animate=\"0\" HoriStretch=\"0\" "
          "VertStretch=\"0\"/>\r\n</Image2>\r\n" +
          "</Background>\r\n<ActionList>\r\n" +
          "<Action0 Name=\"动作01\" Type=\"2\" LoopSound=\"0\" LoopAnimation=\"0\" UseBKSound=\"1\" "
          "AnimationInterval=\"100\">\r\n" +
          "<Image0 Name=\"a\" FileName=\"" + d +
          "a.gif\" Width=\"40\" Height=\"30\" IsHoriStretch=\"false\" IsVertStretch=\"false\" "
          "Align=\"1\">\r\n" +
          "<Frame0 Time=\"0\" Visible=\"1\" Left=\"135\" Top=\"100\" Animate=\"1\" HoriStretch=\"0\" "
          "VertStretch=\"0\"/>\r\n" +
          "<Frame1 Time=\"5\" Visible=\"1\" Left=\"-7\" Top=\"100\" Animate=\"0\" HoriStretch=\"0\" "
          "VertStretch=\"2\"/>\r\n</Image0>\r\n" +
          "</Action0>\r\n</ActionList>\r\n</Scene>\r\n");
  // Reading restores front c, middle b, back a and the keyframes.
  ASSERT_TRUE(doc->OnOpenDocument(path));
  // Background and action are fetched again because opening a file builds a new model; the
  // pointers taken before belong to the earlier one.
  bg = doc->GetBackground();
  ASSERT_EQ(bg->ImageCount(), 3);
  EXPECT_EQ(bg->ImageAt(0)->GetName(), "c");
  EXPECT_EQ(bg->ImageAt(1)->GetName(), "b");
  EXPECT_EQ(bg->ImageAt(2)->GetName(), "a");
  EXPECT_EQ(bg->GetSound()->GetName(), "s");
  act = doc->GetActionList()->ActionAt(0);
  EXPECT_TRUE(act->GetUseBKSound());
  ASSERT_EQ(act->ImageAt(0)->KeyFrameCount(), 2);
  EXPECT_EQ(act->ImageAt(0)->KeyFrameAt(1)->GetLeft(), -7);
  // A file that reads without repairs leaves the document unmodified, and the title is the file
  // name without its extension, "full" for full.psn.
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(doc->IsUntitled());
  EXPECT_EQ(doc->GetTitle(), "full");
}

// The file is written in one pass; the document built by the XML engine's edits from the
// same model is byte for byte the same text: deleted objects, escaped names, empty
// containers and an image without keyframes of its own included.
TEST_F(ProjectFileTest, OnePassTextIsTheEditedDocumentsText) {
  std::string gifA = Gif("a.gif", 40, 30), gifB = Gif("b.gif"), wav = Wav("s.wav");
  ASSERT_TRUE(doc->NewProject());
  CElementsLibrary* lib = doc->GetElementsLibrary();
  auto* a = static_cast<CImageElement*>(lib->Import(gifA));
  auto* b = static_cast<CImageElement*>(lib->Import(gifB));
  auto* s = static_cast<CSoundElement*>(lib->Import(wav));
  ASSERT_TRUE(a && b && s);
  // The ampersand, angle bracket and quotes here, and the apostrophe in the scene name below, must
  // be escaped alike by both ways of writing.
  a->AssignName("a & <\"b\">");
  doc->GetSceneInfo()->AssignName("场景 & 'x'");
  doc->GetBackground()->AddImage(b);
  // An action without images sits beside one that has some, so both the self-closed and the nested
  // form of an action are compared.
  CAction* empty = doc->GetActionList()->AddAction();
  empty->AssignName("empty");
  CAction* act = doc->GetActionList()->AddAction();
  act->SetSound(s);
  CSceneImage* gone = act->AddImage(b);
  CSceneImage* img = act->AddImage(a);
  // With the keyframe each image starts with, the times are 0, 3, 9 and 20. Removing 9 leaves 0, 3
  // and 20, so the writers have to pass over a deleted frame in the middle and number on without a
  // gap.
  for (int t : {3, 9, 20}) ASSERT_NE(img->AddKeyFrame(t), nullptr);
  ASSERT_TRUE(img->RemoveKeyFrame(9));
  ASSERT_TRUE(act->RemoveImage(gone));
  // This second image of a, added after the removals, has just the keyframe it was created with.
  act->AddImage(a);

  CXmlDoc edited;
  // Both calls get the same folder because it decides how media paths are written; with different
  // folders the texts could differ for that reason alone.
  ASSERT_TRUE(doc->WriteProject(edited, dir.path().string()));
  auto bytes = doc->ProjectFileBytes(dir.path().string());
  ASSERT_TRUE(bytes);
  // The bytes are GB18030 while the edited document's text is UTF-8, so they are decoded before
  // comparing. The result is compared as an optional: a failed decoding counts as unequal and
  // fails the test instead of being unwrapped.
  EXPECT_EQ(Gb18030ToUtf8(*bytes), std::optional<std::string>(edited.GetDocText()));
}

// The reader looks for Scene, Designer, ElementsLibrary, Background and ActionList in that order
// and stops at the first it can't find. Each case lacks one of them or has it out of place, and
// expects the message belonging to that step.
TEST_F(ProjectFileTest, MissingRequiredElementsEachHaveTheirMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string designer = "<Designer Width=\"1\" Height=\"2\"/>";
  const std::vector<Case> cases = {
      {std::string(kDecl) + "<Other/>", "场景文件格式不正确——没有必须的场景信息！"},
      {std::string(kDecl) + "<Scene><ElementsLibrary/><Background/><ActionList/></Scene>",
       "场景文件错误——没有必须的设计区信息！"},
      // Designer after the library: the library is searched after Designer and not found.
      {std::string(kDecl) + "<Scene><ElementsLibrary/>" + designer + "<Background/><ActionList/></Scene>",
       "场景文件格式不正确——没有必须的元件库信息！"},
      {std::string(kDecl) + "<Scene>" + designer + "<ElementsLibrary/><ActionList/></Scene>",
       "场景文件格式不正确——没有必须的背景信息！"},
      {std::string(kDecl) + "<Scene>" + designer + "<ElementsLibrary/><Background/></Scene>",
       "场景文件错误——没有必须的背景动作信息！"},
      // Not XML, or cut off in the middle.
      {"this is not a project", "场景文件格式不正确——没有必须的场景信息！"},
      {std::string(kDecl) + "<Scene Name=\"S\">\r\n<Designer Width=\"310\" Hei",
       "场景文件格式不正确——没有必须的场景信息！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The prompt keeps collecting across opens, so it is cleared for each case; otherwise the
    // count of one below would fail from the second case on.
    prompt.events.clear();
    EXPECT_FALSE(Open(c.text));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, c.message);
    EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Exclamation);
    // A refused file leaves no half-read document behind: it is closed, has the title of an empty
    // one and gives a null scene info, so callers must check before using the model.
    EXPECT_FALSE(doc->IsOpen());
    EXPECT_EQ(doc->GetTitle(), "空");
    EXPECT_EQ(doc->GetSceneInfo(), nullptr);
  }
}

TEST_F(ProjectFileTest, UndecodableBytesAndMissingFileAreRefused) {
  // 0xFF never starts a GB18030 character.
  std::string path = dir.Write("bad.psn", std::string(kDecl) + "<Scene Name=\"\xFF\xFF\"/>");
  EXPECT_FALSE(doc->OnOpenDocument(path));
  // One undecodable attribute value refuses the whole file, with the same message as a text that
  // is not XML; the bad bytes are not dropped or replaced.
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"场景文件格式不正确——没有必须的场景信息！"});
  prompt.events.clear();
  EXPECT_FALSE(doc->OnOpenDocument(dir.File("nowhere.psn")));
  ASSERT_EQ(prompt.Messages().size(), 1u);
  // The message must name the path that could not be opened; the rest of its wording is left open
  // here.
  EXPECT_NE(prompt.Messages()[0].text.find(dir.File("nowhere.psn")), std::string::npos);
  EXPECT_EQ(doc->GetTitle(), "空");
}

TEST_F(ProjectFileTest, BadLibraryEntriesAskAndBothAnswersWork) {
  std::string good = Gif("good.gif");
  // A GIF starts with a 6-byte signature and a 7-byte screen descriptor, so 12 bytes end just
  // inside the descriptor. The file exists, which gets it past the check for missing files, and
  // then fails to decode.
  std::string broken = dir.Write("broken.gif", test::MakeGif({}).substr(0, 12));
  struct Case {
    std::string entry;
    std::string question;
  };
  // The three cases fail at successive stages: no file name, a name whose file does not exist, and
  // a file that exists but can't be read as an element. Each has its own question.
  const std::vector<Case> cases = {
      {"<Element0 Name=\"x\" FileName=\"\"/>", "场景文件错误——元件文件名不能为空！\r\n继续读入场景吗？"},
      {"<Element0 Name=\"x\" FileName=\"" + dir.File("gone.gif") + "\"/>",
       "场景文件错误——文件\"" + dir.File("gone.gif") + "\"不存在！\r\n继续读入场景吗？"},
      {"<Element0 Name=\"x\" FileName=\"" + broken + "\"/>",
       "场景文件错误——读入元件时发生错误！\r\n继续读入场景吗？"},
  };
  // The good entry is numbered after the bad one, so it is reached only if a skipped entry does
  // not end the library.
  const std::string rest = "<Element1 Name=\"kept\" FileName=\"" + good + "\"/>\r\n";
  // The background's image refers to its element by file path, not by position, so it must still
  // find "kept" when Element0 was skipped.
  const std::string bg = "<Background><Image0 FileName=\"" + good + "\"/></Background>\r\n";
  for (const Case& c : cases) {
    for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
      SCOPED_TRACE(c.entry + (answer == MsgAnswer::Yes ? " yes" : " no"));
      prompt.events.clear();
      prompt.answers = {answer};
      bool ok = Open(ProjectText(c.entry + "\r\n" + rest, bg, ""));
      ASSERT_EQ(prompt.Messages().size(), 1u);
      EXPECT_EQ(prompt.Messages()[0].text, c.question);
      EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Question);
      EXPECT_EQ(prompt.Messages()[0].buttons, MsgButtons::YesNo);
      // Yes drops the one entry and reads on: the library holds just "kept" and the background has
      // its image. No abandons the open and leaves the document closed, even though the rest of
      // the file is good.
      if (answer == MsgAnswer::Yes) {
        ASSERT_TRUE(ok);
        ASSERT_EQ(doc->GetElementsLibrary()->ElementCount(), 1);
        EXPECT_EQ(doc->GetElementsLibrary()->ElementAt(0)->GetName(), "kept");
        EXPECT_EQ(doc->GetBackground()->ImageCount(), 1);
      } else {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(doc->IsOpen());
      }
    }
  }
}

// A NUL inside a path, written as the byte or as "&#0;", would have the system read the
// path up to it: "." for a sound made it a file that exists, and the project then saved a
// name with a NUL in it that no longer read back. Such a path names no file: it is missing,
// or found by its file name beside the project like any other missing file.
TEST_F(ProjectFileTest, APathWithANulInsideNamesNoFile) {
  const std::string good = Jpeg("good.jpg");
  const std::string chime = Wav("chime.wav");
  // Built by count, because a literal "\0" turned into a string would end at the NUL and come out
  // empty.
  const std::string nul(1, '\0');
  struct Case {
    std::string path;
    bool asked;  // else found beside the project
  };
  // The first path ends in "/chime.wav", so its file name is found beside the project and no
  // question is asked. In the others the NUL follows the last slash and belongs to the file name:
  // "good.jpg", NUL, "junk" matches nothing in the folder, though the part before the NUL is a
  // file that exists.
  const std::vector<Case> cases = {{"." + nul + "/chime.wav", false},
                                   {good + nul + "junk", true},
                                   {good + "&#0;junk", true},
                                   {chime + "&#0;", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    prompt.events.clear();
    prompt.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(Open(ProjectText("<Element0 FileName=\"" + c.path + "\"/>\r\n<Element1 FileName=\"" + good +
                                     "\"/>\r\n",
                                 "<Background/>\r\n", "")));
    EXPECT_EQ(prompt.Messages().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(prompt.Messages()[0].text.find("不存在"), std::string::npos);
    }
    CElementsLibrary& library = *doc->GetElementsLibrary();
    // When asked, the entry is skipped and good.jpg alone remains; when the file is found by name,
    // both entries are in the library.
    ASSERT_EQ(library.ElementCount(), c.asked ? 1 : 2);
    if (!c.asked) {
      EXPECT_EQ(library.ElementAt(0)->GetFileName(), chime);
    }
    // The entries have no Name, so the names come from the file names. Both are checked, since a
    // NUL left in the path could reach the name too.
    for (int i = 0; i < library.ElementCount(); ++i) {
      EXPECT_EQ(library.ElementAt(i)->GetFileName().find('\0'), std::string::npos);
      EXPECT_EQ(library.ElementAt(i)->GetName().find('\0'), std::string::npos);
    }
    // What it saves opens again.
    ASSERT_TRUE(doc->SaveProject(dir.File("again.psn")));
    prompt.events.clear();
    EXPECT_TRUE(doc->OnOpenDocument(dir.File("again.psn")));
    EXPECT_TRUE(prompt.Messages().empty());
  }
}

// Each broken picture is Element0 of an otherwise good project. The read must lose that entry
// alone and still bring in the next element, the background and the action.
TEST_F(ProjectFileTest, HostilePicturesFailTheirEntryOnly) {
  // A GIF cut short, a JPEG with its data scrambled, a JPEG whose header claims 65535 x
  // 65535 pixels and a BMP whose header claims 100000 x 100000.
  std::string gif = test::MakeGif({.width = 4,
                                   .height = 4,
                                   .palette = {{0, 0, 0}, {9, 9, 9}},
                                   .frames = {test::SolidGifFrame(0, 0, 4, 4, 1)}});
  std::string jpg = test::MakeJpeg(16, 16, {1, 2, 3});
  std::string scrambled = jpg;
  // The first 20 bytes stay as they are, so the file still begins like a JPEG and the failure
  // comes from what follows.
  for (size_t i = 20; i < scrambled.size(); ++i) scrambled[i] = static_cast<char>(scrambled[i] * 7 + 3);
  std::string huge = jpg;
  size_t sof = huge.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // After the FF C0 marker come two bytes of length and one of precision, then height and width
  // with two bytes each, at offsets 5 to 8. Setting those four to 0xFF makes both sizes 65535.
  for (size_t i = sof + 5; i < sof + 9; ++i) huge[i] = static_cast<char>(0xFF);
  std::string bmp = test::MakeBmp(2, 2, {5, 5, 5});
  // A BMP holds its width at byte 18 and its height at byte 22, each as four bytes, lowest first:
  // 100000 is 0x186A0 and is stored as A0 86 01 00.
  for (size_t at : {size_t{18}, size_t{22}}) {
    uint32_t v = 100000;
    for (int b = 0; b < 4; ++b) bmp[at + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
  }
  const std::vector<std::string> files = {dir.Write("cut.gif", gif.substr(0, gif.size() / 2)),
                                          dir.Write("scrambled.jpg", scrambled), dir.Write("huge.jpg", huge),
                                          dir.Write("huge.bmp", bmp)};
  std::string good = Jpeg("good.jpg");
  for (const std::string& bad : files) {
    SCOPED_TRACE(bad);
    prompt.events.clear();
    prompt.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(
        Open(ProjectText("<Element0 FileName=\"" + bad + "\"/>\r\n<Element1 FileName=\"" + good + "\"/>\r\n",
                         "<Background BKColor=\"255\"/>\r\n", "<Action0 Name=\"A\"/>\r\n")));
    EXPECT_EQ(prompt.MessageTexts(),
              std::vector<std::string>{"场景文件错误——读入元件时发生错误！\r\n继续读入场景吗？"});
    EXPECT_EQ(doc->GetElementsLibrary()->ElementCount(), 1);
    // The colour and the action's name come after the library in the file, so they prove that
    // reading went on past the bad picture.
    EXPECT_EQ(doc->GetBackground()->GetBKColor(), 255u);
    EXPECT_EQ(doc->GetActionList()->ActionAt(0)->GetName(), "A");
  }
  // Imported directly, the same files fail and leave the library as it was.
  ASSERT_TRUE(doc->IsOpen());
  for (const std::string& bad : files) EXPECT_EQ(doc->GetElementsLibrary()->Import(bad), nullptr);
}

// The pictures of a library decode on other threads while the elements are read; the
// model, the questions and their order are those of decoding each one in turn, and refusing
// to go on half way through stops the read as it always did.
TEST_F(ProjectFileTest, PicturesDecodedAheadReadAsDecodedInTurn) {
  std::string library;
  // Entries 7 and 23 can't be loaded and 30 is a sound, which leaves 37 pictures. Sizes depend on
  // the index, GIFs 3+i by 4 and JPEGs 8 by 8+i, so a picture handed to the wrong element shows up
  // as a wrong size.
  for (int i = 0; i < 40; ++i) {
    std::string file;
    if (i == 7)
      file = dir.File("gone.jpg");
    else if (i == 23)
      file = dir.Write("broken.gif", test::MakeGif({}).substr(0, 12));
    else if (i == 30)
      file = Wav("w.wav");
    else
      file = i % 2 ? Gif("g" + std::to_string(i) + ".gif", 3 + i, 4) : Jpeg("j" + std::to_string(i) + ".jpg", 8, 8 + i);
    library += "<Element" + std::to_string(i) + " Name=\"e" + std::to_string(i) + "\" FileName=\"" + file + "\"/>\r\n";
  }
  // Entry 38 comes after both bad ones, so the background's image also tests that elements are
  // still matched by path once entries have been skipped.
  const std::string bg = "<Background><Image0 FileName=\"" + dir.File("j38.jpg") + "\" Width=\"5\"/></Background>\r\n";
  const std::string path = WriteProject("p.psn", ProjectText(library, bg, "<Action0 Name=\"A\"/>\r\n"));
  // What one open leaves to compare. The model stays empty when the open fails, which is how a
  // refused read is told from a completed one.
  struct Run {
    std::string model;
    std::vector<std::string> questions;
    std::vector<int> pictureSizes;
  };
  const auto open = [&](int threads, std::deque<MsgAnswer> answers) {
    prompt.events.clear();
    prompt.answers = std::move(answers);
    // The thread count has to be set before the open, since the pictures are decoded while the
    // library is being read.
    doc->SetPictureThreads(threads);
    Run run;
    if (doc->OnOpenDocument(path)) run.model = DumpModel(*doc);
    run.questions = prompt.MessageTexts();
    // A refused read leaves no library to walk. Each size is packed into one number, width times
    // 1000 plus height: entry 38, 8 by 46, gives 8046. Heights stay far below 1000, so two sizes
    // can't give the same number.
    if (doc->IsOpen())
      for (int i = 0; i < doc->GetElementsLibrary()->ElementCount(); ++i)
        if (auto* image = dynamic_cast<CImageElement*>(doc->GetElementsLibrary()->ElementAt(i)))
          run.pictureSizes.push_back(image->GetDecodedWidth() * 1000 + image->GetDecodedHeight());
    return run;
  };
  // Zero threads decodes each picture in turn and gives the reference run. Two answers are
  // scripted, one for the missing file and one for the broken GIF.
  const Run inTurn = open(0, {MsgAnswer::Yes, MsgAnswer::Yes});
  // If the reference open failed, its empty model would equal that of later failed opens and the
  // comparisons would prove nothing.
  ASSERT_FALSE(inTurn.model.empty());
  EXPECT_EQ(inTurn.questions.size(), 2u);
  EXPECT_EQ(inTurn.pictureSizes.size(), 37u);
  for (int threads : {1, 3, kReadAheadAutomatic}) {
    SCOPED_TRACE(threads);
    const Run ahead = open(threads, {MsgAnswer::Yes, MsgAnswer::Yes});
    EXPECT_EQ(ahead.model, inTurn.model);
    EXPECT_EQ(ahead.questions, inTurn.questions);
    EXPECT_EQ(ahead.pictureSizes, inTurn.pictureSizes);
    // No at the first question, about entry 7, ends the read. Entry 23 must not be asked about,
    // even if a thread has already tried to decode it.
    const Run refused = open(threads, {MsgAnswer::No});
    EXPECT_TRUE(refused.model.empty());
    EXPECT_EQ(refused.questions, std::vector<std::string>{inTurn.questions[0]});
    EXPECT_FALSE(doc->IsOpen());
  }
}

// One file holds many odd but tolerated values, and the reader takes them all without a message:
// it falls back to a default or skips the entry.
TEST_F(ProjectFileTest, ReaderDefaultsAndSkippedEntries) {
  std::string g = Gif("g.gif", 6, 5), w = Wav("w.wav");
  std::string lib = "<Element0 Name=\"  \" FileName=\"" + g + "\"/>\r\n<Element1 FileName=\"" + w +
                    "\"/>\r\n<Element3 FileName=\"" + Gif("late.gif") + "\"/>\r\n";
  std::string bg = "<Background Name=\"ignored\" Sound=\"" + dir.File("other.wav") +
                   "\" Type=\"7\" MinWidth=\"\" PreviewColor=\"yes\">\r\n"
                   "<Image0 FileName=\"" +
                   w +
                   "\"/>\r\n"  // names a sound: skipped
                   "<Image1 FileName=\"\"/>\r\n"
                   "<Image2 Name=\" \" FileName=\"" +
                   g +
                   "\" Width=\"12abc\" Align=\"x\">\r\n"
                   "<Frame0 Time=\"9\" Left=\"3\"/>\r\n"
                   "<Frame1 Time=\"0\" Left=\"1\" Visible=\"1\" HoriStretch=\"2\"/>\r\n"
                   "<Frame2 Time=\"9\" Left=\"99\"/>\r\n"
                   "<Frame3 Time=\"600\"/>\r\n"
                   "<Frame4 Left=\"5\"/>\r\n"
                   "<Frame5 Time=\"4\" Visible=\"1\"/>\r\n"
                   "</Image2>\r\n</Background>\r\n";
  std::string actions =
      "<Action0 Sound=\"" + w +
      "\" AnimationInterval=\"5\" LoopAnimation=\"2\"/>\r\n<Action1 Name=\" 动作01 \"/>\r\n";
  ASSERT_TRUE(Open(ProjectText(lib, bg, actions)));
  EXPECT_TRUE(prompt.events.empty());

  CElementsLibrary* library = doc->GetElementsLibrary();
  ASSERT_EQ(library->ElementCount(), 2);  // Element3 follows a gap and is never seen
  EXPECT_EQ(library->ElementAt(0)->GetName(), library->ElementAt(0)->PeekRuntimeId());  // blank name
  EXPECT_EQ(library->ElementAt(1)->GetName(), "w");  // no name: the file title

  CBackground* b = doc->GetBackground();
  EXPECT_EQ(b->GetName(), "背景");
  EXPECT_EQ(b->GetType(), ObjectType::Background);
  EXPECT_EQ(b->GetSound(), nullptr);  // a sound path that matches no element
  EXPECT_EQ(b->GetBKColor(), 0u);     // absent colour: 0
  EXPECT_EQ(b->GetMinWidth(), 310);   // empty: the default
  // The text "yes" does not count as true here.
  EXPECT_FALSE(b->GetPreviewColor());
  // Image0 and Image1 are skipped, yet Image2 is read: an entry that is present but unusable does
  // not end the numbering, whereas a missing number in the library does.
  ASSERT_EQ(b->ImageCount(), 1);
  CSceneImage* img = b->ImageAt(0);
  // The image's own name is blank, so it takes its element's name.
  EXPECT_EQ(img->GetName(), library->ElementAt(0)->GetName());
  EXPECT_EQ(img->GetWidth(), 12);  // digits up to the first non-digit
  // An absent height becomes 1; the picture's real height of 5 is not used.
  EXPECT_EQ(img->GetHeight(), 1);
  EXPECT_EQ(img->GetAlign(), 0);  // no digits: 0, not the default
  // Of six frames, those at 9, 0 and 4 remain, sorted by time whatever their order in the file.
  // The second one at 9, the one at 600 and the one without a Time add nothing.
  ASSERT_EQ(img->KeyFrameCount(), 3);
  EXPECT_EQ(img->KeyFrameAt(0)->GetTime(), 0);
  EXPECT_EQ(img->KeyFrameAt(0)->GetLeft(), 1);
  EXPECT_EQ(img->KeyFrameAt(0)->GetHoriStretch(), 2);
  EXPECT_EQ(img->KeyFrameAt(0)->GetVertStretch(), 1);  // absent VertStretch: 1
  EXPECT_EQ(img->KeyFrameAt(1)->GetTime(), 4);
  EXPECT_EQ(img->KeyFrameAt(2)->GetTime(), 9);
  EXPECT_EQ(img->KeyFrameAt(2)->GetLeft(), 3);  // the second frame at 9 was skipped
  // A frame without a Visible attribute is hidden, so the writer has to state it for each visible
  // frame.
  EXPECT_FALSE(img->KeyFrameAt(2)->GetVisible());
  EXPECT_EQ(img->GetCurrentState().GetLeft(), 1);  // the state is the first keyframe

  CActionList* list = doc->GetActionList();
  ASSERT_EQ(list->ActionCount(), 2);
  EXPECT_EQ(list->ActionAt(0)->GetName(), "动作01");  // no name: the next free one
  // The action's sound is matched to the library by file path and ends up as the same element
  // object.
  EXPECT_EQ(list->ActionAt(0)->GetSound(), library->ElementAt(1));
  EXPECT_EQ(list->ActionAt(0)->GetAnimationInterval(), 5);  // below 10 is kept
  // LoopAnimation="2" reads as true, so a value other than 1 can switch it on.
  EXPECT_TRUE(list->ActionAt(0)->GetLoopAnimation());
  EXPECT_EQ(list->ActionAt(1)->GetName(), "动作01");  // trimmed; names may repeat in a file
}

// Deletes one object of each kind, an element, an action, an image and a keyframe, each standing
// before one that is kept, so the survivor has to move down a number in the file.
TEST_F(ProjectFileTest, DeletedObjectsAreNeverWritten) {
  std::string g = Gif("g.gif"), h = Gif("h.gif");
  ASSERT_TRUE(doc->NewProject());
  CElementsLibrary* lib = doc->GetElementsLibrary();
  CElement* eg = lib->Import(g);
  CElement* eh = lib->Import(h);
  ASSERT_TRUE(lib->Delete(eg));
  CActionList* list = doc->GetActionList();
  CAction* gone = list->AddAction();
  CAction* kept = list->AddAction();
  CSceneImage* i1 = kept->AddImage(static_cast<CImageElement*>(eh));
  CSceneImage* i2 = kept->AddImage(static_cast<CImageElement*>(eh));
  i2->AddKeyFrame(3);
  i2->AddKeyFrame(4);
  // The image had keyframes at 0, 3 and 4; without 3, the one at 4 is written as Frame1.
  i2->RemoveKeyFrame(3);
  kept->RemoveImage(i1);
  list->DeleteAction(gone);
  std::string path = dir.File("d.psn");
  ASSERT_TRUE(doc->SaveProject(path));
  std::string text = ReadProjectText(path);
  EXPECT_EQ(text.find("g.gif"), std::string::npos);
  // The survivors are numbered without gaps. This matters to the reader, which stops at the first
  // missing library number: h written as Element1 with no Element0 would be lost on the next open.
  // Names don't move along, so the kept action is Action0 but still called 动作02.
  EXPECT_NE(text.find("<Element0 Name=\"h\""), std::string::npos);
  EXPECT_NE(text.find("<Action0 Name=\"动作02\""), std::string::npos);
  EXPECT_EQ(text.find("Action1"), std::string::npos);
  EXPECT_EQ(text.find("Image1"), std::string::npos);
  EXPECT_NE(text.find("<Frame1 Time=\"4\""), std::string::npos);
  EXPECT_EQ(text.find("Frame2"), std::string::npos);
}

TEST_F(ProjectFileTest, FailedSaveLeavesThePreviousFile) {
  ASSERT_TRUE(doc->NewProject());
  std::string path = dir.File("keep.psn");
  ASSERT_TRUE(doc->SaveProject(path));
  std::string before = test::ReadFileBytes(path);
  // A name that is not valid UTF-8 cannot be stored: the save fails before writing.
  doc->GetSceneInfo()->SetName("bad\xC0");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(doc->SaveProject(path));
  // A failed save must leave the document marked as modified, or the unsaved change could be taken
  // for saved.
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(test::ReadFileBytes(path), before);
  // A target that cannot be replaced (a folder) fails too, silently.
  EXPECT_FALSE(doc->SaveProject(dir.path().string()));
  // Neither failure raises a message, so the return value is the one sign of it and the caller has
  // to check it.
  EXPECT_TRUE(prompt.events.empty());
}

}  // namespace
}  // namespace pelio
