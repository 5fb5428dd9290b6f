// The elements library: importing and reimporting, kinds by extension, deleting with
// the in-use check, selection after a delete, copying, runtime names and playback.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "document/UndoManager.h"
#include "env/Paths.h"
#include "imaging/GdipImage.h"
#include "imaging/PictureReadAhead.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ISoundPlayer.h"
#include "model/ImageElement.h"
#include "model/SoundElement.h"
#include "support/RecordingView.h"

namespace pelio {
namespace {

struct FakePlayer : ISoundPlayer {
  std::vector<std::string> played;
  bool playing = false;
  bool refuse = false;
  bool PlayFile(const std::string& path) override {
    playing = !refuse;
    if (!refuse) played.push_back(path);
    return !refuse;
  }
  bool StopSound() override {
    playing = false;
    return true;
  }
  bool IsSoundPlaying() override { return playing; }
};

class LibraryTest : public ::testing::Test, public test::DocFixture {
 protected:
  void SetUp() override {
    doc->SetSoundPlayer(&player);
    ASSERT_TRUE(doc->NewProject());
    lib = doc->GetElementsLibrary();
  }
  FakePlayer player;
  CElementsLibrary* lib = nullptr;
};

TEST_F(LibraryTest, ImportNamesKindsAndReimport) {
  std::string gif = Gif("Pic.one.gif", 7, 5);
  std::string wav = Wav("song.WAV");
  std::string txt = dir.Write("song.txt", "not a picture");
  test::RecordingView view(doc.get());

  CElement* pic = lib->Import(gif);
  ASSERT_NE(pic, nullptr);
  EXPECT_TRUE(pic->IsImage());
  EXPECT_EQ(pic->GetName(), "Pic.one");
  EXPECT_EQ(pic->GetFileName(), gif);
  EXPECT_EQ(static_cast<CImageElement*>(pic)->GetWidth(), 7);
  CElement* snd = lib->Import(wav);
  ASSERT_NE(snd, nullptr);
  EXPECT_TRUE(snd->IsSound());
  EXPECT_EQ(lib->Import(txt), nullptr);  // tried as a picture
  EXPECT_EQ(lib->Import(dir.File("missing.mp3")), nullptr);
  EXPECT_EQ(view.Hints(), (std::vector<int>{151, 151}));
  EXPECT_EQ(lib->GetSelected(), nullptr);  // importing does not select

  // The same file again: reloaded (ElementReloaded) and reused; a renamed element gets its file
  // title back.
  pic->AssignName("renamed");
  view.Clear();
  EXPECT_EQ(lib->Import(gif), pic);
  EXPECT_EQ(lib->ElementCount(), 2);
  EXPECT_EQ(pic->GetName(), "Pic.one");
  EXPECT_EQ(view.Hints(), std::vector<int>{153});

  // Path equality is the platform's: letter case counts on Linux.
  std::string upper = dir.File("PIC.ONE.GIF");
  std::filesystem::copy_file(gif, upper);
  CElement* other = lib->Import(upper);
  if (kPathSeparator == '/')
    EXPECT_NE(other, pic);
  else
    EXPECT_EQ(other, pic);
}

// The look-up by path follows what happens to the library after it was first used: an
// element given another file, one deleted and one removed.
TEST_F(LibraryTest, FindByFileNameFollowsRenamesDeletionsAndRemovals) {
  CElement* a = lib->Import(Gif("a.gif"));
  CElement* b = lib->Import(Gif("b.gif"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(lib->FindByFileName(a->GetFileName()), a);
  const std::string aPath = a->GetFileName();
  const std::string cPath = Gif("c.gif");
  a->SetFileName(cPath);
  EXPECT_EQ(lib->FindByFileName(aPath), nullptr);
  EXPECT_EQ(lib->FindByFileName(cPath), a);
  ASSERT_TRUE(lib->Delete(a));
  EXPECT_EQ(lib->FindByFileName(cPath), nullptr);
  // A live element of the same file after the deleted one is found.
  CElement* again = lib->Import(cPath);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, a);
  EXPECT_EQ(lib->FindByFileName(cPath), again);
  lib->Remove(b);
  EXPECT_EQ(lib->FindByFileName(Gif("b.gif")), nullptr);
  EXPECT_EQ(lib->FindByFileName(cPath), again);
  // A third of the same file, after two deleted ones, and the first of them brought back.
  ASSERT_TRUE(lib->Delete(again));
  CElement* third = lib->Import(cPath);
  EXPECT_TRUE(third && third != again && third != a);
  EXPECT_EQ(lib->FindByFileName(cPath), third);
  a->SetDeletedFlag(false);
  EXPECT_EQ(lib->FindByFileName(cPath), a);
}

TEST_F(LibraryTest, ReloadFailureKeepsThePicture) {
  std::string gif = Gif("r.gif", 3, 3);
  auto* pic = static_cast<CImageElement*>(lib->Import(gif));
  ASSERT_NE(pic, nullptr);
  test::WriteBytes(gif, "garbage");
  EXPECT_FALSE(pic->Reload());
  ASSERT_EQ(prompt.Messages().size(), 1u);
  EXPECT_EQ(prompt.Messages()[0].text, "打开\"" + gif + "\"时发生错误！");
  EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_NE(pic->GetPicture(), nullptr);
  EXPECT_EQ(pic->GetWidth(), 3);
}

TEST_F(LibraryTest, DeleteChecksUseAndMovesTheSelection) {
  auto* a = static_cast<CImageElement*>(lib->Import(Gif("a.gif")));
  auto* b = static_cast<CImageElement*>(lib->Import(Gif("b.gif")));
  auto* s = static_cast<CSoundElement*>(lib->Import(Wav("s.wav")));
  ASSERT_TRUE(a && b && s);

  // In use by the background: refused with the message.
  doc->GetBackground()->AddImage(a);
  EXPECT_FALSE(lib->Delete(a));
  EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{"元件 a 正在被使用，不能删除！"});
  EXPECT_EQ(prompt.Messages()[0].icon, MsgIcon::Information);
  // Used only by a deleted action: free to go.
  CAction* action = doc->GetActionList()->AddAction();
  action->AddImage(b);
  action->SetSound(s);
  ASSERT_TRUE(doc->GetActionList()->DeleteAction(action));

  test::RecordingView view(doc.get());
  lib->Select(s);
  ASSERT_TRUE(lib->Play(s));
  view.Clear();
  EXPECT_TRUE(lib->Delete(s));  // the selected third of three: the new last is selected
  EXPECT_FALSE(lib->IsPlaying());
  EXPECT_EQ(lib->GetPlayingElement(), nullptr);
  EXPECT_EQ(lib->GetSelected(), b);
  EXPECT_EQ(view.HintsFor(s), std::vector<int>{152});
  EXPECT_EQ(view.HintsFor(b), std::vector<int>{150});
  EXPECT_FALSE(lib->Delete(s));  // already deleted
  EXPECT_FALSE(lib->Delete(nullptr));

  // Undo brings it back.
  doc->UndoStep();
  EXPECT_FALSE(s->IsDeleted());
  doc->RedoStep();
  EXPECT_TRUE(s->IsDeleted());

  // Deleting the only element left leaves no selection and sends no 150.
  doc->GetBackground()->RemoveImage(doc->GetBackground()->ImageAt(0));
  ASSERT_TRUE(lib->Delete(a));
  lib->Select(b);
  view.Clear();
  ASSERT_TRUE(lib->Delete(b));
  EXPECT_EQ(lib->GetSelected(), nullptr);
  EXPECT_EQ(view.Hints(), std::vector<int>{152});
}

TEST_F(LibraryTest, RemoveRenumberCopyAndRuntimeNames) {
  CElement* a = lib->Import(Gif("a.gif"));
  CElement* b = lib->Import(Wav("b.wav"));
  CElement* c = lib->Import(Jpeg("noext", 2, 2));  // no extension: no decoder
  EXPECT_EQ(c, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetRuntimeFileName(), "E000001.gif");
  EXPECT_EQ(a->GetRuntimeFileName(), "E000001.gif");  // assigned once
  lib->RenumberRuntimeIds();
  EXPECT_EQ(a->PeekRuntimeId(), "E000002");
  EXPECT_EQ(b->PeekRuntimeId(), "E000003");

  test::TempDir out;
  ASSERT_TRUE(a->CopyToFolder(out.path().string()));
  EXPECT_EQ(test::ReadFileBytes(out.File("E000002.gif")), test::ReadFileBytes(a->GetFileName()));
  // A file that already lies there under its runtime name is left alone.
  std::string inPlace = out.File("E000004.wav");
  ASSERT_TRUE(test::WriteWav(inPlace));
  CElement* d = lib->Import(inPlace);
  d->AssignRuntimeId("E000004");
  EXPECT_TRUE(d->CopyToFolder(out.path().string()));
  EXPECT_FALSE(b->CopyToFolder(dir.File("b.wav/not-a-folder")));
  b->SetDeletedFlag(true);
  EXPECT_TRUE(b->CopyToFolder("/nonexistent"));  // a deleted element copies nothing

  lib->Select(a);
  lib->Remove(a);
  EXPECT_EQ(lib->GetSelected(), nullptr);
  EXPECT_EQ(lib->RawElementCount(), 2);
}

TEST_F(LibraryTest, PlaybackThroughThePlayer) {
  CElement* s = lib->Import(Wav("s.wav"));
  CElement* t = lib->Import(Wav("t.wav"));
  CElement* p = lib->Import(Gif("p.gif"));
  EXPECT_FALSE(lib->Play(p));
  ASSERT_TRUE(lib->Play(s));
  EXPECT_TRUE(lib->IsPlaying());
  ASSERT_TRUE(lib->Play(t));
  EXPECT_EQ(lib->GetPlayingElement(), t);
  EXPECT_EQ(player.played, (std::vector<std::string>{s->GetFileName(), t->GetFileName()}));
  // A container dropping the sound that is playing stops it.
  doc->GetBackground()->SetSound(static_cast<CSoundElement*>(t));
  doc->GetBackground()->SetSound(nullptr);
  EXPECT_FALSE(lib->IsPlaying());
  player.refuse = true;
  EXPECT_FALSE(lib->Play(s));
  EXPECT_EQ(lib->GetPlayingElement(), nullptr);
  ASSERT_NE(lib->GetSoundPicture(), nullptr);
  EXPECT_EQ(lib->GetSoundPicture()->GetWidth(), 48);
}

TEST_F(LibraryTest, ReloadAllRefreshesEveryLiveElement) {
  CElement* a = lib->Import(Gif("a.gif", 2, 2));
  CElement* b = lib->Import(Gif("b.gif", 2, 2));
  Gif("a.gif", 9, 9);
  b->SetDeletedFlag(true);
  test::RecordingView view(doc.get());
  lib->ReloadAll();
  EXPECT_EQ(view.Hints(), std::vector<int>{153});
  EXPECT_EQ(static_cast<CImageElement*>(a)->GetWidth(), 9);
}

// With its pictures decoded on other threads, reloading a library of many reloads each in
// turn as before: every picture changed on disk is taken up, one gone keeps its picture and
// is named once, in its place among the rest.
TEST_F(LibraryTest, ReloadAllWithPicturesDecodedAheadReloadsInTurn) {
  for (int threads : {0, 1, kReadAheadAutomatic}) {
    SCOPED_TRACE(threads);
    doc->SetUserPrompt(nullptr);
    doc = std::make_unique<CPelioSceneDoc>();
    doc->SetUserPrompt(&prompt);
    ASSERT_TRUE(doc->NewProject());
    lib = doc->GetElementsLibrary();
    std::vector<CImageElement*> images;
    for (int i = 0; i < 16; ++i)
      images.push_back(static_cast<CImageElement*>(lib->Import(Gif("r" + std::to_string(i) + ".gif", 2, 2))));
    ASSERT_NE(lib->Import(Wav("s.wav")), nullptr);
    for (int i = 0; i < 16; ++i) Gif("r" + std::to_string(i) + ".gif", 3 + i, 2);
    std::filesystem::remove(dir.File("r6.gif"));
    prompt.events.clear();
    test::RecordingView view(doc.get());
    lib->ReloadAll(threads);
    EXPECT_EQ(view.Hints(), std::vector<int>(16, 153));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(images[i]->GetWidth(), i == 6 ? 2 : 3 + i) << i;
    ASSERT_EQ(prompt.MessageTexts().size(), 1u);
    EXPECT_NE(prompt.MessageTexts()[0].find("r6.gif"), std::string::npos);
  }
}

}  // namespace
}  // namespace pelio
