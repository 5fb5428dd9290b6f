// Config.pvs and VBScript.pvs of small projects built through the model, against files
// worked out by hand (tests/fixtures/generation/<case>, made by make_expected.py there).
// Each generated folder is also read by xmllint and played by the scene player.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/generation/GenerationTestSupport.h"
#include "generation/SceneGenerator.h"
#include "generation/player/ScenePlayer.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneImage.h"
#include "support/FakePrompt.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

using test::Key;
using test::Place;
using test::Refresh;
using test::TempDir;
using test::WriteMedia;

// Builds the case's project into doc, its media in dir.
using Builder = std::function<void(CPelioSceneDoc& doc, const TempDir& dir)>;

void NoActions(CPelioSceneDoc& doc, const TempDir&) {
  CBackground* bg = doc.GetBackground();
  // Red sits in the lowest byte and blue in the highest, so 0x123456 is red 86, green 52, blue 18,
  // and the 255 below is pure red.
  bg->SetBKColor(0x123456);
  bg->SetFriendColor(255);
  bg->SetSysMsgColor(0xFF8040);  // red 64, green 128, blue 255
}

void OneAction(CPelioSceneDoc& doc, const TempDir& dir) {
  auto* pic = test::AddPicture(doc, "a", 100, 40, WriteMedia(dir, "a.jpg"));
  auto* sound = test::AddSound(doc, "s", WriteMedia(dir, "s.wav"));
  auto* bgm = test::AddSound(doc, "bgm", WriteMedia(dir, "bgm.mp3"));
  // The background and the action have different sounds, so a mix-up between them would show in
  // the expected files.
  doc.GetBackground()->SetSound(bgm);
  CAction* action = doc.GetActionList()->AddAction();
  action->SetSound(sound);
  action->SetLoopSound(true);
  CSceneImage* image = action->AddImage(pic);
  image->AssignSize(100, 40);
  Place(Key(image, 0), 30, 10);
  // Setting the keyframe's fields does not go through the image, so its shown state is brought up
  // to date afterwards.
  Refresh(image);
}

void TwoActions(CPelioSceneDoc& doc, const TempDir& dir) {
  auto* gif = test::AddPicture(doc, "g1", 20, 20, WriteMedia(dir, "g1.gif"));
  // The upper-case extension checks how the name of the copy is formed from the source's name.
  auto* jpg = test::AddPicture(doc, "b", 30, 30, WriteMedia(dir, "b.JPG"));
  auto* sound = test::AddSound(doc, "s", WriteMedia(dir, "s.wav"));
  CActionList* list = doc.GetActionList();

  CAction* walk = list->AddAction();
  walk->AssignName("走");
  walk->SetLoopAnimation(true);
  walk->SetAnimationInterval(50);
  CSceneImage* w = walk->AddImage(gif);
  w->AssignSize(20, 20);
  Place(Key(w, 0), 10, 10, true, true);
  Place(Key(w, 5), 50, 10);
  // Made after key 5 and removed again, so the expected files know just the keys at 0 and 5.
  Place(Key(w, 3), 99, 99);
  w->RemoveKeyFrame(3);
  Refresh(w);

  // This action sits between the other two and is deleted at the very end, when run is already
  // built. run then moves from index 2 to 1, and nothing of the deleted action may remain in the
  // output.
  CAction* gone = list->AddAction();
  gone->AddImage(jpg);

  CAction* run = list->AddAction();
  // An ampersand and double quotes are special in an XML attribute, and a double quote ends a
  // VBScript string, so this name tests the escaping wherever it is written.
  run->AssignName("跑 & \"跳\"");
  CSceneImage* back = run->AddImage(gif);
  CSceneImage* middle = run->AddImage(jpg);
  CSceneImage* front = run->AddImage(jpg);
  back->AssignSize(8, 8);
  back->SetVertStretch(true);
  Place(Key(back, 0), 0, 0, true, false, 1, 2);
  // Hidden at 2 and visible again at 9, so visibility changes in both directions within one image.
  Place(Key(back, 2), 4, 4, false, false, 1, 2);
  Place(Key(back, 9), 8, 8, true, false, 1, 2);
  Refresh(back);
  front->AssignSize(30, 30);
  front->SetAlign(0);
  front->SetHoriStretch(true);
  Place(Key(front, 0), 100, 50);
  Refresh(front);
  // Removed after front was added, which leaves a gap between back and front that the writers have
  // to cope with.
  run->RemoveImage(middle);
  // A sound still attached while the background's sound is used.
  run->SetSound(sound);
  run->AssignUseBKSound(true);

  list->DeleteAction(gone);
}

void Background(CPelioSceneDoc& doc, const TempDir& dir) {
  auto* sky = test::AddPicture(doc, "sky", 310, 229, WriteMedia(dir, "sky.jpg"));
  auto* logo = test::AddPicture(doc, "logo", 100, 50, WriteMedia(dir, "logo.gif"));
  auto* t = test::AddPicture(doc, "t", 10, 10, WriteMedia(dir, "t.jpeg"));
  CBackground* bg = doc.GetBackground();
  CSceneImage* back = bg->AddImage(sky);
  CSceneImage* front = bg->AddImage(logo);
  // A second image of the same picture, removed below. The element sky is still used by back, so
  // it must still be copied.
  CSceneImage* deleted = bg->AddImage(sky);
  back->AssignSize(310, 229);
  back->SetAlign(0);
  back->SetHoriStretch(true);
  back->SetVertStretch(true);
  Place(Key(back, 0), 0, 0, false, false, 2, 0);
  Refresh(back);
  front->AssignSize(100, 50);
  Place(Key(front, 0), 105, 20, true, false, 2, 1);
  Refresh(front);
  bg->RemoveImage(deleted);

  CAction* action = doc.GetActionList()->AddAction();
  // Three images share one picture, side by side at 0, 10 and 20 with a width of 10: three images
  // in the output but one medium.
  for (int left : {0, 10, 20}) {
    CSceneImage* image = action->AddImage(t);
    image->AssignSize(10, 10);
    Place(Key(image, 0), left, 0);
    Refresh(image);
  }
}

struct GoldenCase {
  const char* name;
  Builder build;
};

const GoldenCase kCases[] = {
    {"no_actions", NoActions},
    {"one_action", OneAction},
    {"two_actions", TwoActions},
    {"background", Background},
};

class GoldenFiles : public ::testing::TestWithParam<GoldenCase> {};

// The expected Config.pvs must hold 32 "X" as its GUID value, because it is compared with masked
// text.
std::string Expected(const std::string& caseName, const std::string& file) {
  return test::ReadFileBytes(std::string(PELIO_SOURCE_DIR) + "/tests/fixtures/generation/" + caseName + "/" +
                             file);
}

TEST_P(GoldenFiles, MatchTheHandMadeFilesAndPlay) {
  const GoldenCase& c = GetParam();
  // Sources and output live in separate folders, so a copy cannot be mistaken for its source.
  TempDir media, out;
  auto doc = test::MakeOpenDoc();
  // Built as the project reader builds: nothing recorded, so the undo history's snapshots
  // take no runtime ids and the ids follow the order of the images alone.
  doc->SetLoading(true);
  c.build(*doc, media);
  doc->SetLoading(false);
  test::FakePrompt prompt;
  const std::string folder = out.File("Scene");
  ASSERT_TRUE(WriteSceneFolder(*doc, folder, prompt, false));
  EXPECT_TRUE(prompt.Messages().empty());

  const std::string config = test::ReadFileBytes(folder + "/Config.pvs");
  // Masking hides whatever the GUID holds, so its form needs this check of its own.
  EXPECT_TRUE(test::HasGoodGuid(config));
  EXPECT_EQ(test::MaskGuid(config), Expected(c.name, "Config.pvs"));
  EXPECT_EQ(test::ReadFileBytes(folder + "/VBScript.pvs"), Expected(c.name, "VBScript.pvs"));
  EXPECT_TRUE(test::XmllintAccepts(folder + "/Config.pvs"));

  // Writing again numbers the images from 1 again (the media names renew, the zIndex
  // values do not): the counter restarts rather than continues.
  const int zAfterFirst = doc->GetZIndexCounter();
  // A new folder keeps the first output intact for the player below.
  ASSERT_TRUE(WriteSceneFolder(*doc, out.File("Again"), prompt, false));
  EXPECT_EQ(doc->GetZIndexCounter(), zAfterFirst);

  CScenePlayer player;
  ASSERT_TRUE(player.Load(folder)) << player.LastError();
  // For no_actions the loop body does not run, and loading the folder is the whole check.
  for (long long a = 0; a < player.ActionCount(); ++a) {
    CScenePlayer::PlayOptions options;
    options.action = a;
    std::string printed;
    EXPECT_TRUE(player.Play(options, printed)) << c.name << " action " << a << ": " << player.LastError();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           // The name becomes part of the test's name, where GoogleTest accepts
                           // letters, digits and underscores, so new cases must keep to these.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pelio
