// The scene check, one small project per finding; the pictures the client cannot show,
// refused at import and left out of an older project's generated scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/generation/GenerationTestSupport.h"
#include "document/PelioSceneDoc.h"
#include "env/StringUtil.h"
#include "generation/SceneCheck.h"
#include "generation/SceneGenerator.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "res/Strings.h"
#include "support/FakePrompt.h"
#include "support/MediaFixtures.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::FakePrompt;

// A scene with nothing to report: one action showing a real JPEG inside the design area
// with its own sound, every element in use.
struct CleanScene {
  // Builds the scene through the document's own library and action list, so what each test breaks
  // afterwards is the only thing wrong with it. Both media files are really written to disk
  // because the check looks at them: removing either one is a finding of its own.
  explicit CleanScene(const test::TempDir& dir) {
    doc = test::MakeOpenDoc();
    doc->SetUserPrompt(&prompt);
    doc->GetSceneInfo()->AssignName("Clean");
    const std::string jpg = dir.File("media/sky.jpg");
    fs::create_directories(dir.File("media"));
    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow. A failed write is reported, but construction goes on.
    EXPECT_TRUE(test::WriteJpeg(jpg, 20, 10, {10, 20, 30}));
    EXPECT_TRUE(test::WriteWav(dir.File("media/ding.wav")));
    library = doc->GetElementsLibrary();
    // Import hands back the library's base element type. The casts here and below are unchecked
    // and hold only because the file kinds are known: a JPEG gives an image element, a WAV a sound
    // element.
    sky = static_cast<CImageElement*>(library->Import(jpg));
    ding = static_cast<CSoundElement*>(library->Import(dir.File("media/ding.wav")));
    action = doc->GetActionList()->AddAction();
    action->AssignName("wave");
    image = action->AddImage(sky);
    image->AssignName("sky");
    // Without this the sound would be an element nothing uses, which is a finding as well.
    action->SetSound(ding);
  }
  // Declared before doc on purpose: members are destroyed in reverse order, so the document, which
  // was given this prompt's address, goes away first.
  FakePrompt prompt;
  std::unique_ptr<CPelioSceneDoc> doc;
  // These pointers are not owned here; they point at objects made through doc. A test may point
  // image and action at another object to say which one it expects the finding to name.
  CElementsLibrary* library = nullptr;
  CImageElement* sky = nullptr;
  CSoundElement* ding = nullptr;
  CAction* action = nullptr;
  CSceneImage* image = nullptr;
};

// With no findings the confirmation must answer yes by itself, without a single message to the
// user.
TEST(SceneCheck, ACleanSceneHasNoFindings) {
  test::TempDir dir;
  CleanScene s(dir);
  EXPECT_TRUE(CheckScene(*s.doc).empty());
  EXPECT_TRUE(ConfirmSceneCheck(*s.doc, s.prompt));
  EXPECT_TRUE(s.prompt.Messages().empty());
}

// One problem and the finding it must give. The functions get the scene as change left it, so the
// expected object and message may depend on names and pointers that change has set.
struct FindingCase {
  const char* label;
  // Makes the one problem. It may replace s.image or s.action when the offending object is not the
  // one CleanScene made.
  std::function<void(CleanScene&, const test::TempDir&)> change;
  FindingSeverity severity;
  // Returns the object the finding must point at, or null when the finding concerns the scene as a
  // whole, as with the media size.
  std::function<const CSceneObject*(const CleanScene&)> object;
  std::function<std::string(const CleanScene&, const test::TempDir&)> message;
};

const CSceneObject* TheImage(const CleanScene& s) {
  return s.image;
}

// Each change has to trip its own finding and no second one, so several of them also tidy up after
// themselves, for example by removing an element that their change would leave unused.
TEST(SceneCheck, EachProblemGivesExactlyItsFinding) {
  const std::vector<FindingCase> cases = {
      {"image file gone",
       [](CleanScene&, const test::TempDir& d) { fs::remove(d.File("media/sky.jpg")); },
       FindingSeverity::Error, TheImage,
       [](const CleanScene&, const test::TempDir& d) {
         return FillIn(str::CheckImageFileMissing, "sky", d.File("media/sky.jpg"));
       }},
      {"image not decoded",
       [](CleanScene& s, const test::TempDir& d) {
         // The file exists but its bytes are no JPEG, which keeps this case apart from the missing
         // file above.
         auto* broken = test::AddPicture(*s.doc, "broken", 5, 5, d.Write("media/broken.jpg", "not a jpeg"));
         // The broken picture takes the place of the sky. The old image is flagged as deleted and
         // its element taken out of the library, since a sky element left without an image would
         // add an unused-element finding.
         s.image->SetDeletedFlag(true);
         s.image = s.action->AddImage(broken);
         s.image->AssignName("broken");
         s.library->Delete(s.sky);
       },
       FindingSeverity::Error, TheImage,
       [](const CleanScene&, const test::TempDir& d) {
         return FillIn(str::CheckImageUndecodable, "broken", d.File("media/broken.jpg"));
       }},
      {"picture the client cannot show",
       [](CleanScene& s, const test::TempDir& d) {
         const std::string bmp = d.File("media/old.bmp");
         // A failed ASSERT in this lambda only leaves the lambda; the loop below still runs the
         // check and compares the result.
         ASSERT_TRUE(test::WriteBmp(bmp, 8, 8, {1, 2, 3}));
         // AnyDecodable lets the BMP into the library, which the document's own import commands
         // refuse. It puts the scene in the state of an older project.
         auto* old = static_cast<CImageElement*>(s.library->Import(bmp, CElementsLibrary::PictureRule::AnyDecodable));
         ASSERT_NE(old, nullptr);
         // The BMP is added beside the sky, not in its place, so the action keeps a picture that
         // can be shown and no other finding appears.
         CSceneImage* image = s.action->AddImage(old);
         image->AssignName("old");
         s.image = image;
       },
       FindingSeverity::Warning, TheImage,
       [](const CleanScene&, const test::TempDir& d) {
         return FillIn(str::CheckImageFormat, "old", d.File("media/old.bmp"));
       }},
      {"action without images",
       [](CleanScene& s, const test::TempDir&) {
         // The empty action is a second one. Action "wave" stays as it was and keeps both elements
         // in use; s.action moves to the new action because the finding must point there.
         CAction* empty = s.doc->GetActionList()->AddAction();
         empty->AssignName("empty");
         s.image = nullptr;
         s.action = empty;
       },
       FindingSeverity::Warning, [](const CleanScene& s) -> const CSceneObject* { return s.action; },
       [](const CleanScene&, const test::TempDir&) { return FillIn(str::CheckActionEmpty, "empty"); }},
      {"every image hidden at every time",
       [](CleanScene& s, const test::TempDir&) {
         // Both keyframes, at times 0 and 8, are hidden, so no moment is left at which the image
         // shows. The finding is on the action and names "wave", not the image.
         test::Place(test::Key(s.image, 0), 0, 0, false);
         test::Place(test::Key(s.image, 8), 0, 0, false);
       },
       FindingSeverity::Warning, [](const CleanScene& s) -> const CSceneObject* { return s.action; },
       [](const CleanScene&, const test::TempDir&) { return FillIn(str::CheckActionAllHidden, "wave"); }},
      {"image never inside the window",
       [](CleanScene& s, const test::TempDir&) {
         // Below the design area all the way from left to right.
         test::Place(test::Key(s.image, 0), -500, 400, true, true);
         // Sideways the image crosses the whole window, from -500 to 900. Only its top of 400
         // keeps it out: the same path at a top of 100 gives no finding in the tween test below.
         test::Place(test::Key(s.image, 10), 900, 400);
       },
       FindingSeverity::Warning, TheImage,
       [](const CleanScene&, const test::TempDir&) { return FillIn(str::CheckImageOutside, "sky"); }},
      {"sound file gone",
       [](CleanScene&, const test::TempDir& d) { fs::remove(d.File("media/ding.wav")); },
       FindingSeverity::Error, [](const CleanScene& s) -> const CSceneObject* { return s.ding; },
       [](const CleanScene& s, const test::TempDir& d) {
         // The finding points at the library element, not at the action that plays it. Its name is
         // read from the element because no test assigns one.
         return FillIn(str::CheckSoundMissing, s.ding->GetName(), d.File("media/ding.wav"));
       }},
      {"element nothing uses",
       [](CleanScene& s, const test::TempDir&) { s.action->SetSound(nullptr); }, FindingSeverity::Note,
       [](const CleanScene& s) -> const CSceneObject* { return s.ding; },
       [](const CleanScene& s, const test::TempDir&) { return FillIn(str::CheckUnusedElement, s.ding->GetName()); }},
      {"empty scene name", [](CleanScene& s, const test::TempDir&) { s.doc->GetSceneInfo()->AssignName(""); },
       FindingSeverity::Error, [](const CleanScene& s) -> const CSceneObject* { return s.doc->GetSceneInfo(); },
       [](const CleanScene&, const test::TempDir&) { return std::string(str::CheckSceneNameEmpty); }},
      {"scene name no folder can have",
       [](CleanScene& s, const test::TempDir&) { s.doc->GetSceneInfo()->AssignName("a/b"); },
       FindingSeverity::Error, [](const CleanScene& s) -> const CSceneObject* { return s.doc->GetSceneInfo(); },
       [](const CleanScene&, const test::TempDir&) { return FillIn(str::CheckSceneNameBad, "a/b"); }},
      {"action name with a control character",
       [](CleanScene& s, const test::TempDir&) { s.action->AssignName("wa\x01ve"); }, FindingSeverity::Error,
       [](const CleanScene& s) -> const CSceneObject* { return s.action; },
       [](const CleanScene&, const test::TempDir&) { return FillIn(str::CheckActionNameBad, "wa\x01ve"); }},
      {"media too large for a package",
       [](CleanScene&, const test::TempDir& d) {
         // Growing the sound file to one byte over the limit is enough by itself, whatever the
         // JPEG adds. Nothing has to be imported again, so the check must read the sizes from
         // disk.
         fs::resize_file(d.File("media/ding.wav"), kLargeSceneMediaBytes + 1);
       },
       FindingSeverity::Warning, [](const CleanScene&) -> const CSceneObject* { return nullptr; },
       [](const CleanScene&, const test::TempDir& d) {
         // The message gives the total of both files, taken after the change. One MB is 1024 *
         // 1024 = 1048576 bytes, so 1572864 bytes would read "1.5 MB".
         const auto bytes = fs::file_size(d.File("media/ding.wav")) + fs::file_size(d.File("media/sky.jpg"));
         return FillIn(str::CheckMediaLarge, Format("%.1f MB", static_cast<double>(bytes) / 1048576.0));
       }},
  };
  for (const FindingCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new folder and scene for every case, because the changes delete files and elements that
    // the next case needs.
    test::TempDir dir;
    CleanScene s(dir);
    c.change(s, dir);
    const std::vector<SceneFinding> findings = CheckScene(*s.doc);
    // Has to be fatal, since findings[0] is read below and an empty list has none. On failure the
    // first and last messages tell which finding came in addition.
    ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? std::string() : findings[0].message + " / " + findings.back().message);
    EXPECT_EQ(findings[0].severity, c.severity);
    EXPECT_EQ(findings[0].object, c.object(s));
    EXPECT_EQ(findings[0].message, c.message(s, dir));
  }
}

// At both keyframes the image is left or right of the window, and only the way between them is
// inside: a straight move from -500 to 900 is at 200 halfway. A check that looked at the keyframes
// alone would report it as outside.
TEST(SceneCheck, AnImagePassingThroughTheWindowInATweenIsInside) {
  test::TempDir dir;
  CleanScene s(dir);
  test::Place(test::Key(s.image, 0), -500, 100, true, true);
  test::Place(test::Key(s.image, 10), 900, 100);
  EXPECT_TRUE(CheckScene(*s.doc).empty());
}

// A missing sound is an error, so the user is asked and the answer becomes the result: Yes goes
// on, No stops.
TEST(SceneCheck, ErrorsAskBeforeGoingOn) {
  for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
    test::TempDir dir;
    CleanScene s(dir);
    fs::remove(dir.File("media/ding.wav"));
    // The answer must be queued before the call, as the fake prompt replies from this list.
    s.prompt.answers.push_back(answer);
    EXPECT_EQ(ConfirmSceneCheck(*s.doc, s.prompt), answer == MsgAnswer::Yes);
    ASSERT_EQ(s.prompt.Messages().size(), 1u);
    EXPECT_EQ(s.prompt.Messages()[0].buttons, MsgButtons::YesNo);
    // The finding is searched for, not compared, because the question may hold other text around
    // it.
    EXPECT_NE(s.prompt.Messages()[0].text.find(FillIn(str::CheckSoundMissing, s.ding->GetName(), dir.File("media/ding.wav"))),
              std::string::npos);
  }
}

// Every way a user brings a file in refuses a BMP with the invalid-picture message and
// adds nothing.
TEST(ClientPictureFormats, EveryImportRefusesABmp) {
  struct Path {
    const char* label;
    // Brings one file in. The menu commands take it from the prompt's queued file lists, while the
    // two drop calls get the path directly and leave the prompt argument unused.
    std::function<void(CPelioSceneDoc&, FakePrompt&, const std::string&)> import;
  };
  const std::vector<Path> paths = {
      {"add images", [](CPelioSceneDoc& d, FakePrompt& p, const std::string& f) {
         // Stands in for the user's choice in the file dialog, so it has to be queued before the
         // command runs.
         p.fileLists.push_back({f});
         d.AddImages();
       }},
      {"add images or sounds", [](CPelioSceneDoc& d, FakePrompt& p, const std::string& f) {
         p.fileLists.push_back({f});
         d.AddImagesOrSounds();
       }},
      {"import into the library", [](CPelioSceneDoc& d, FakePrompt& p, const std::string& f) {
         p.fileLists.push_back({f});
         d.ImportToLibrary(false);
       }},
      {"drop on the scene", [](CPelioSceneDoc& d, FakePrompt&, const std::string& f) { d.DropFilesOnScene({f}); }},
      {"drop on the library", [](CPelioSceneDoc& d, FakePrompt&, const std::string& f) { d.DropFilesOnLibrary({f}); }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.label);
    test::TempDir dir;
    const std::string bmp = dir.File("old.bmp");
    ASSERT_TRUE(test::WriteBmp(bmp, 8, 8, {1, 2, 3}));
    FakePrompt prompt;
    auto doc = test::MakeOpenDoc();
    doc->SetUserPrompt(&prompt);
    path.import(*doc, prompt, bmp);
    // Both counts matter: a refused picture may leave neither an element in the library nor an
    // image on the background.
    EXPECT_EQ(doc->GetElementsLibrary()->ElementCount(), 0);
    EXPECT_EQ(doc->GetBackground()->ImageCount(), 0);
    const auto texts = prompt.MessageTexts();
    // One message for one file, and it must name the full path so the user knows which file was
    // refused.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(bmp), std::string::npos) << texts[0];
  }
}

// Goes the whole way: builds a scene with a BMP, saves it, opens it in a second document,
// generates from that one and plays the result with the command line tool.
TEST(ClientPictureFormats, AnOlderProjectWithABmpGeneratesASceneThatPlays) {
  // Declared before env, which is given this folder's path, so the folder outlives the environment
  // that works in it.
  test::TempDir client;
  test::CGenerationEnv env(client.path().string());
  const test::TempDir& dir = env.Dir();
  CleanScene s(dir);
  const std::string bmp = dir.File("media/old.bmp");
  ASSERT_TRUE(test::WriteBmp(bmp, 8, 8, {1, 2, 3}));
  auto* old = static_cast<CImageElement*>(s.library->Import(bmp, CElementsLibrary::PictureRule::AnyDecodable));
  ASSERT_NE(old, nullptr);
  // Behind and in front of the JPEG, and once more on the background, so every index of
  // the script's arrays would shift if the BMP were counted.
  s.action->AddImage(old)->AssignName("front");
  s.doc->GetBackground()->AddImage(old)->AssignName("backdrop");
  CAction* second = s.doc->GetActionList()->AddAction();
  second->AssignName("second");
  second->AddImage(old)->AssignName("alone");
  // A later image takes index 0, so here the sky comes before the BMP, while in the first action
  // the BMP comes before the sky. The loop over the left-out images below relies on these
  // positions.
  second->AddImage(s.sky);
  const std::string project = dir.File("old.psn");
  ASSERT_TRUE(s.doc->SaveProject(project));

  // A prompt of its own, so the message count at the end covers opening and generating only.
  FakePrompt prompt;
  CPelioSceneDoc reread;
  reread.SetUserPrompt(&prompt);
  ASSERT_TRUE(reread.OnOpenDocument(project));
  // Sky, sound and BMP: opening an older project keeps the picture that an import would refuse. It
  // is left out only when the scene is generated.
  ASSERT_EQ(reread.GetElementsLibrary()->ElementCount(), 3);
  ASSERT_TRUE(GenerateScene(reread, prompt, false));

  const std::string folder = client.File("ZIZiduv/Scene/Clean");
  const std::string config = test::ReadFileBytes(folder + "/Config.pvs");
  const std::string script = test::ReadFileBytes(folder + "/VBScript.pvs");
  EXPECT_EQ(config.find("<BMP"), std::string::npos);
  EXPECT_TRUE(test::XmllintAccepts(folder + "/Config.pvs"));
  // Only the two JPEG images are objects, and the script names no other.
  for (const CSceneImage* image : {reread.GetActionList()->ActionAt(0)->ImageAt(0),
                                   reread.GetBackground()->ImageAt(0), reread.GetActionList()->ActionAt(1)->ImageAt(1)}) {
    SCOPED_TRACE(image->GetName());
    // The quotes in this search and the dot in the next match the whole id, as in id="E000004" and
    // E000004.Left, so an id that merely begins another one is not taken for a hit.
    EXPECT_EQ(config.find("\"" + image->GetRuntimeId() + "\""), std::string::npos);
    EXPECT_EQ(script.find(image->GetRuntimeId() + "."), std::string::npos);
  }
  // Element 2 is the BMP, the third import. Its file must not be copied into the scene folder
  // either.
  EXPECT_FALSE(fs::exists(folder + "/" + reread.GetElementsLibrary()->ElementAt(2)->GetRuntimeFileName()));
  const auto texts = prompt.MessageTexts();
  ASSERT_EQ(texts.size(), 1u);
  // One message lists every image left out by name, the background first and then the actions in
  // order.
  EXPECT_EQ(texts[0], FillIn(str::GenImagesLeftOut, "backdrop, front, alone"));

  // Both actions are played because the BMP sits at a different index in each. An index beyond the
  // script's arrays would come out as an error from the player.
  for (int a = 0; a < 2; ++a) {
    SCOPED_TRACE(a);
    test::CommandResult r = test::RunCli("play " + test::Quote(folder) + " --action " + std::to_string(a));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("error:"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace pelio
