// Projects that move: media paths written relative to the project's folder, files found
// beside a project copied elsewhere, missing ones reported at once or asked about, files
// the user picked, and what a save then writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SoundElement.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;

// A library of one picture and one sound, the picture on the background, the sound the
// background's: every place a project names a media file.
std::string ProjectNaming(const std::string& picture, const std::string& sound) {
  return test::ProjectText(
      "<Element0 Name=\"sky\" FileName=\"" + picture + "\"/>\r\n<Element1 Name=\"ding\" FileName=\"" + sound +
          "\"/>\r\n",
      "<Background Name=\"bg\" Sound=\"" + sound +
          "\" Type=\"3\" LoopSound=\"0\" BKColor=\"0\" FriendColor=\"0\" SelfColor=\"0\" MsgColor=\"0\" "
          "SysLinkColor=\"0\" SysMsgColor=\"0\" MinWidth=\"50\" MinHeight=\"50\" PreviewColor=\"false\">\r\n"
          "<Image0 Name=\"sky\" FileName=\"" +
          picture +
          "\" Width=\"8\" Height=\"8\" IsHoriStretch=\"false\" IsVertStretch=\"false\" Align=\"1\">\r\n"
          "<Frame0 Time=\"0\" Left=\"0\" Top=\"0\" Visible=\"1\" Animate=\"0\" HoriStretch=\"0\" "
          "VertStretch=\"0\"/>\r\n</Image0>\r\n</Background>\r\n",
      "");
}

class MovedProjectTest : public ::testing::Test, public test::DocFixture {
 protected:
  void Media(const std::string& folder) {
    fs::create_directories(dir.File(folder));
    Jpeg(folder + "/sky.jpg");
    Wav(folder + "/ding.wav");
  }
  CSceneImage* BackgroundImage() const { return doc->GetBackground()->ImageAt(0); }
};

TEST_F(MovedProjectTest, RelativePathsResolveFromTheProjectAndResaveUnchanged) {
  Media("p/media");
  const std::string project = WriteProject("p/scene.psn", ProjectNaming("media/sky.jpg", "media/ding.wav"));
  ASSERT_TRUE(doc->OnOpenDocument(project));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(doc->GetMediaReport().Empty());
  ASSERT_NE(BackgroundImage(), nullptr);
  EXPECT_EQ(BackgroundImage()->GetElement()->GetFileName(), dir.File("p/media/sky.jpg"));
  ASSERT_NE(doc->GetBackground()->GetSound(), nullptr);
  EXPECT_EQ(doc->GetBackground()->GetSound()->GetFileName(), dir.File("p/media/ding.wav"));
  // The relative texts are written back as they were, in all three places, and a file
  // the writer made reads and writes back byte for byte.
  const std::string again = dir.File("p/again.psn");
  ASSERT_TRUE(doc->SaveProject(again));
  const std::string text = ReadProjectText(again);
  EXPECT_NE(text.find("<Element0 Name=\"sky\" FileName=\"media/sky.jpg\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("Sound=\"media/ding.wav\""), std::string::npos) << text;
  EXPECT_NE(text.find("<Image0 Name=\"sky\" FileName=\"media/sky.jpg\""), std::string::npos) << text;
  ASSERT_TRUE(doc->OnOpenDocument(again));
  const std::string third = dir.File("p/third.psn");
  ASSERT_TRUE(doc->SaveProject(third));
  EXPECT_EQ(test::ReadFileBytes(third), test::ReadFileBytes(again));
}

TEST_F(MovedProjectTest, SavedElsewhereARelativePathBecomesTheFullOne) {
  Media("p/media");
  ASSERT_TRUE(doc->OnOpenDocument(WriteProject("p/scene.psn", ProjectNaming("media/sky.jpg", "media/ding.wav"))));
  fs::create_directories(dir.File("other"));
  const std::string moved = dir.File("other/scene.psn");
  ASSERT_TRUE(doc->SaveProject(moved));
  const std::string text = ReadProjectText(moved);
  EXPECT_NE(text.find("FileName=\"" + dir.File("p/media/sky.jpg") + "\""), std::string::npos) << text;
  EXPECT_EQ(text.find("\"media/"), std::string::npos) << text;
  // A recovery copy, read from elsewhere, names every file in full too.
  const std::string copy = Gb18030ToUtf8(doc->ProjectFileBytes(std::string()).value_or("")).value_or("");
  EXPECT_NE(copy.find("FileName=\"" + dir.File("p/media/sky.jpg") + "\""), std::string::npos) << copy;
}

TEST_F(MovedProjectTest, ACopiedProjectFindsItsMediaBesideIt) {
  // Written on another machine: full paths that do not exist here. One file lies in the
  // project's folder, the other in its media/ subfolder.
  fs::create_directories(dir.File("copy/media"));
  Jpeg("copy/sky.jpg");
  Wav("copy/media/ding.wav");
  const std::string gone = dir.File("elsewhere/scenes/sky.jpg");  // a folder never made
  const std::string project = WriteProject("copy/scene.psn", ProjectNaming(gone, "C:\\scenes\\media\\ding.wav"));
  ASSERT_TRUE(doc->OnOpenDocument(project));
  EXPECT_TRUE(prompt.Messages().empty());
  EXPECT_TRUE(doc->IsModified());
  const MediaReport& report = doc->GetMediaReport();
  ASSERT_EQ(report.relocated.size(), 2u);
  EXPECT_EQ(report.relocated[0].written, gone);
  EXPECT_EQ(report.relocated[0].found, dir.File("copy/sky.jpg"));
  EXPECT_EQ(report.relocated[1].found, dir.File("copy/media/ding.wav"));
  ASSERT_NE(BackgroundImage(), nullptr);
  EXPECT_EQ(doc->GetBackground()->GetSound()->GetFileName(), dir.File("copy/media/ding.wav"));
  // A save records where they are now, relative to the project.
  ASSERT_TRUE(doc->SaveProject(project));
  const std::string text = ReadProjectText(project);
  EXPECT_NE(text.find("<Element0 Name=\"sky\" FileName=\"sky.jpg\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("Sound=\"media/ding.wav\""), std::string::npos) << text;
  EXPECT_NE(text.find("<Image0 Name=\"sky\" FileName=\"sky.jpg\""), std::string::npos) << text;
}

TEST_F(MovedProjectTest, MissingMediaAreAskedAboutOrReportedOnce) {
  Media("p/media");
  fs::remove(dir.File("p/media/ding.wav"));
  const std::string project = WriteProject("p/scene.psn", ProjectNaming("media/sky.jpg", "media/ding.wav"));
  // One by one, as the reader has always asked: Yes skips the entry.
  prompt.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(doc->OnOpenDocument(project));
  EXPECT_EQ(prompt.Messages().size(), 1u);
  EXPECT_EQ(doc->GetElementsLibrary()->ElementCount(), 1);
  // Or skipped and listed for the caller, without a question.
  prompt.events.clear();
  doc->SetMissingMediaPolicy(CPelioSceneDoc::MissingMedia::SkipAndReport);
  ASSERT_TRUE(doc->OnOpenDocument(project));
  EXPECT_TRUE(prompt.Messages().empty());
  EXPECT_EQ(doc->GetMediaReport().missing, std::vector<std::string>{"media/ding.wav"});
  EXPECT_EQ(doc->GetBackground()->GetSound(), nullptr);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(MovedProjectTest, AFilePickedForAMissingOneIsUsedByTheNextOpen) {
  Media("p/media");
  Wav("elsewhere.wav");
  fs::remove(dir.File("p/media/ding.wav"));
  const std::string project = WriteProject("p/scene.psn", ProjectNaming("media/sky.jpg", "media/ding.wav"));
  doc->SetMissingMediaPolicy(CPelioSceneDoc::MissingMedia::SkipAndReport);
  doc->SetMediaSubstitutes({{"media/ding.wav", dir.File("elsewhere.wav")}});
  ASSERT_TRUE(doc->OnOpenDocument(project));
  EXPECT_TRUE(doc->GetMediaReport().missing.empty());
  ASSERT_NE(doc->GetBackground()->GetSound(), nullptr);
  EXPECT_EQ(doc->GetBackground()->GetSound()->GetFileName(), dir.File("elsewhere.wav"));
  EXPECT_TRUE(doc->IsModified());
  // The picks were for that open only.
  EXPECT_TRUE(doc->GetMediaSubstitutes().empty());
}

}  // namespace
}  // namespace pelio
