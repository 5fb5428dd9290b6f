// Random scenes written, read back and written again: the two files are byte for byte
// the same and the model read back is the one that was written.
#include <gtest/gtest.h>

#include <string>

#include "ProjectTestSupport.h"
#include "document/ModelDump.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "support/RandomScene.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

// Gives every element a real file of its kind (a picture of the element's size), so
// that the reader can import it again.
void MaterialiseMedia(CPelioSceneDoc& doc, const test::TempDir& dir) {
  CElementsLibrary& lib = *doc.GetElementsLibrary();
  for (int i = 0; i < lib.RawElementCount(); ++i) {
    CElement* e = lib.RawElementAt(i);
    std::string path = dir.File("e" + std::to_string(i) + (e->IsImage() ? ".gif" : ".wav"));
    if (e->IsImage()) {
      auto* image = static_cast<CImageElement*>(e);
      test::GifRecipe layout;
      layout.width = image->GetWidth();
      layout.height = image->GetHeight();
      layout.palette = {{0, 0, 0}, {1, 2, 3}};
      layout.frames = {test::SolidGifFrame(0, 0, layout.width, layout.height, 1)};
      ASSERT_TRUE(test::WriteGif(path, layout));
    } else {
      ASSERT_TRUE(test::WriteWav(path, 5));
    }
    e->SetFileName(path);
  }
}

// What a file holds: live objects in order with their fields, nothing transient.
std::string Saved(const CPelioSceneDoc& doc) {
  DumpOptions options;
  options.transient = false;
  options.imageRuntimeIds = false;
  options.elementRuntimeIds = false;
  options.deleted = false;
  return "design " + std::to_string(doc.GetDesignWidth()) + "x" + std::to_string(doc.GetDesignHeight()) +
         "\n" + DumpModel(doc, options);
}

TEST(ProjectRoundTripTest, RandomScenesSurviveWriteReadWrite) {
  bool sawDeepScene = false;  // the generator did make images with several keyframes
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::TempDir dir;
    test::FakePrompt prompt;
    auto doc = test::MakeOpenDoc();
    doc->SetUserPrompt(&prompt);
    test::RandomScene random(seed);
    random.Build(*doc);
    std::string edits;
    for (int i = 0; i < 60; ++i) edits += random.Edit(*doc) + "; ";
    SCOPED_TRACE(edits);
    MaterialiseMedia(*doc, dir);

    std::string first = dir.File("first.psn"), second = dir.File("second.psn");
    ASSERT_TRUE(doc->SaveProject(first));
    std::string written = Saved(*doc);

    test::FakePrompt prompt2;
    CPelioSceneDoc reread;
    reread.SetUserPrompt(&prompt2);
    ASSERT_TRUE(reread.OnOpenDocument(first));
    EXPECT_TRUE(prompt2.events.empty());
    EXPECT_EQ(Saved(reread), written);
    ASSERT_TRUE(reread.SaveProject(second));
    EXPECT_EQ(test::ReadFileBytes(second), test::ReadFileBytes(first));
    sawDeepScene = sawDeepScene || test::ReadFileBytes(first).find("<Frame2 ") != std::string::npos;
    doc->SetUserPrompt(nullptr);
    reread.SetUserPrompt(nullptr);
  }
  EXPECT_TRUE(sawDeepScene);
}

}  // namespace
}  // namespace pelio
