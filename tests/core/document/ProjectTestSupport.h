#pragma once
// Shared pieces of the project file, life cycle and media command tests: a document wired
// to a scripted prompt, project texts written as UTF-8 and stored in GB18030, and small
// real media files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/PelioSceneDoc.h"
#include "env/TextEncoding.h"
#include "support/FakePrompt.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"

namespace pelio::test {

struct DocFixture {
  DocFixture() {
    doc = std::make_unique<CPelioSceneDoc>();
    doc->SetUserPrompt(&prompt);
  }
  ~DocFixture() {
    if (doc) doc->SetUserPrompt(nullptr);
  }

  // Writes a project text (UTF-8 here, GB18030 on disk) and returns its path.
  std::string WriteProject(const std::string& name, const std::string& utf8) const {
    return dir.Write(name, Utf8ToGb18030(utf8).value_or(std::string()));
  }
  // The saved file decoded back to UTF-8.
  static std::string ReadProjectText(const std::string& path) {
    return Gb18030ToUtf8(ReadFileBytes(path)).value_or("<undecodable>");
  }
  std::string Gif(const std::string& name, int w = 4, int h = 3) const {
    std::string path = dir.File(name);
    GifRecipe layout;
    layout.width = w;
    layout.height = h;
    layout.palette = {{0, 0, 0}, {255, 0, 0}};
    layout.frames = {SolidGifFrame(0, 0, w, h, 1)};
    EXPECT_TRUE(WriteGif(path, layout));
    return path;
  }
  std::string Jpeg(const std::string& name, int w = 8, int h = 8) const {
    std::string path = dir.File(name);
    EXPECT_TRUE(WriteJpeg(path, w, h, {10, 200, 30}));
    return path;
  }
  std::string Wav(const std::string& name) const {
    std::string path = dir.File(name);
    EXPECT_TRUE(WriteWav(path, 20));
    return path;
  }

  TempDir dir;
  FakePrompt prompt;
  std::unique_ptr<CPelioSceneDoc> doc;
};

// A project text around the given library, background and action list bodies.
inline std::string ProjectText(const std::string& library, const std::string& background,
                               const std::string& actions) {
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"S\">\r\n<Designer Width=\"310\" "
         "Height=\"230\"/>\r\n"
         "<ElementsLibrary>\r\n" +
         library + "</ElementsLibrary>\r\n" + background + "<ActionList>\r\n" + actions +
         "</ActionList>\r\n</Scene>\r\n";
}

}  // namespace pelio::test
