// Makes examples/Demo: a small scene project with its media beside it. The media are
// drawn here; the project is built through the document as the editor builds it, and
// saved with the project writer, so it stores the full paths of this checkout.
//
//   pelio_make_example OUTPUT-FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "env/Paths.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "support/MediaFixtures.h"

namespace {

using namespace pelio;
namespace fx = pelio::test;

bool WriteMedia(const std::string& media) {
  // A sun that pulses between two frames, a cloud, a star and a chime.
  fx::GifRecipe sun;
  sun.width = sun.height = 40;
  sun.palette = {{0, 0, 0}, {255, 200, 0}, {255, 120, 0}};
  sun.frames = {fx::SolidGifFrame(0, 0, 40, 40, 1, 30), fx::SolidGifFrame(8, 8, 24, 24, 2, 30)};
  fx::GifRecipe cloud;
  cloud.width = 60;
  cloud.height = 24;
  cloud.palette = {{0, 0, 0}, {250, 250, 250}};
  cloud.frames = {fx::SolidGifFrame(0, 0, 60, 24, 1)};
  return fx::WriteJpeg(JoinPath(media, "sky.jpg"), 310, 230, {110, 170, 235}) &&
         fx::WriteJpeg(JoinPath(media, "star.jpg"), 16, 16, {255, 255, 160}) &&
         fx::WriteGif(JoinPath(media, "sun.gif"), sun) && fx::WriteGif(JoinPath(media, "cloud.gif"), cloud) &&
         fx::WriteWav(JoinPath(media, "chime.wav"), 400, 8000, 880);
}

// Places the first keyframe of an image.
void Place(CSceneImage* image, int left, int top) {
  CKeyFrame* first = image->KeyFrameAt(0);
  first->SetLeft(left);
  first->SetTop(top);
  image->EvaluateAt(0);
}

CKeyFrame* Key(CSceneImage* image, int t, int left, int top, bool visible = true) {
  CKeyFrame* k = image->AddKeyFrame(t);
  if (!k) return nullptr;
  k->SetLeft(left);
  k->SetTop(top);
  k->SetVisible(visible);
  return k;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelio_make_example OUTPUT-FOLDER\n");
    return 2;
  }
  std::error_code ec;
  std::string out = PathToUtf8(std::filesystem::absolute(PathFromUtf8(argv[1]), ec).lexically_normal());
  if (!out.empty() && IsPathSeparator(out.back())) out.pop_back();
  std::string media = JoinPath(out, "media");
  if (!CreateFolderTree(media) || !WriteMedia(media)) {
    std::fprintf(stderr, "cannot write the media into %s\n", media.c_str());
    return 1;
  }

  CPelioSceneDoc doc;
  if (!doc.NewProject()) return 1;
  CElementsLibrary* lib = doc.GetElementsLibrary();
  auto image = [&](const char* file) {
    return static_cast<CImageElement*>(lib->Import(JoinPath(media, file)));
  };
  CImageElement* sky = image("sky.jpg");
  CImageElement* cloud = image("cloud.gif");
  CImageElement* sun = image("sun.gif");
  CImageElement* star = image("star.jpg");
  auto* chime = static_cast<CSoundElement*>(lib->Import(JoinPath(media, "chime.wav")));
  if (!sky || !cloud || !sun || !star || !chime) {
    std::fprintf(stderr, "cannot import the media\n");
    return 1;
  }
  // Named relative to the project, so the example works from any checkout.
  for (CElement* element : {static_cast<CElement*>(sky), static_cast<CElement*>(cloud), static_cast<CElement*>(sun),
                            static_cast<CElement*>(star), static_cast<CElement*>(chime)})
    element->AssignFileText("media/" + FileNameOf(element->GetFileName()));

  CSceneInfo* info = doc.GetSceneInfo();
  info->SetName("演示场景");
  info->SetAuthor("Pelio");
  info->SetHomepage("https://example.org/pelio");

  // The background: a sky that follows the window and a cloud that keeps its place.
  CBackground* bg = doc.GetBackground();
  bg->SetMsgColor(0x00402000);
  bg->SetFriendColor(0x000000C0);
  bg->SetSelfColor(0x00008000);
  bg->SetSound(chime);
  CSceneImage* skyImage = bg->AddImage(sky);
  skyImage->SetHoriStretch(true);
  skyImage->SetVertStretch(true);
  Place(skyImage, 0, 0);
  CSceneImage* cloudImage = bg->AddImage(cloud);
  Place(cloudImage, 30, 20);

  CActionList* actions = doc.GetActionList();
  // 日出: the sun rises and crosses the sky with the chime.
  CAction* sunrise = actions->AddAction();
  sunrise->SetName("日出");
  sunrise->SetSound(chime);
  CSceneImage* sunImage = sunrise->AddImage(sun);
  Place(sunImage, 10, 190);
  Key(sunImage, 20, 135, 40);
  Key(sunImage, 40, 260, 150);
  sunImage->CreateTween(0);
  sunImage->CreateTween(20);

  // 闪烁: a star blinks, over and over.
  CAction* blink = actions->AddAction();
  blink->SetName("闪烁");
  blink->SetLoopAnimation(true);
  blink->SetAnimationInterval(50);
  CSceneImage* starImage = blink->AddImage(star);
  Place(starImage, 200, 60);
  Key(starImage, 5, 200, 60, false);
  Key(starImage, 10, 200, 60, true);
  CKeyFrame* anchored = Key(starImage, 15, 200, 60, false);
  if (anchored) anchored->SetHoriStretch(2);

  // 日落: the sun goes down behind the cloud, with the background's sound.
  CAction* sunset = actions->AddAction();
  sunset->SetName("日落");
  sunset->SetUseBKSound(true);
  CSceneImage* setting = sunset->AddImage(sun);
  Place(setting, 135, 40);
  Key(setting, 30, 135, 200);
  setting->CreateTween(0);
  CSceneImage* cover = sunset->AddImage(cloud);
  Place(cover, 120, 180);

  std::string project = JoinPath(out, "Demo.psn");
  if (!doc.SaveProject(project)) {
    std::fprintf(stderr, "cannot save %s\n", project.c_str());
    return 1;
  }
  std::printf("%s\n", project.c_str());
  return 0;
}
