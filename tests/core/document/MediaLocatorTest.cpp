#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/MediaLocator.h"
#include "env/Paths.h"

namespace pelio {
namespace {

// The lexically normal form of a written path joined to the project's folder, as a path
// object gives it.
std::string NormalForm(const std::string& folder, const std::string& written) {
  return PathToUtf8(PathFromUtf8(JoinPath(folder, written)).lexically_normal());
}

// A relative path is resolved to the normal form of its join with the project's folder,
// whatever dots, doubled or trailing separators either holds; a text read from the file is
// kept by a save exactly when it still leads to the file from the save's folder.
TEST(MediaLocator, RelativePathsResolveToTheNormalFormOfTheirJoin) {
  const std::vector<std::string> folders = {"/p",         "/p/",         "/p/q",      "/p//q",  "/p/./q",
                                            "/p/q/..",    "/p/.hidden",  "rel/dir",   "/p/a.b", "/",
                                            "/p/q/../..", "./rel",       "/p/q.",     "/p/..q"};
  const std::vector<std::string> written = {"m/1.bmp",   "1.bmp",      "./1.bmp",   "m//1.bmp", "m/../1.bmp",
                                            "../1.bmp",  "m/",         ".m/1.bmp",  "m/1.",     "m./1.bmp",
                                            "a\\b.bmp",  "m/./1.bmp",  "..",        "m/..",     "1..bmp"};
  for (const std::string& folder : folders) {
    const CMediaLocator locator(folder);
    for (const std::string& w : written) {
      const std::string expected = NormalForm(folder, w);
      EXPECT_EQ(locator.Resolve(w), expected) << folder << " + " << w;
      EXPECT_EQ(CMediaLocator::TextToWrite(w, expected, folder), w) << folder << " + " << w;
      EXPECT_EQ(CMediaLocator::TextToWrite(w, expected + "x", folder), expected + "x") << folder << " + " << w;
    }
  }
  // Absolute written paths and an empty folder are taken as they are.
  EXPECT_EQ(CMediaLocator("/p").Resolve("/q/1.bmp"), "/q/1.bmp");
  EXPECT_EQ(CMediaLocator("").Resolve("m/1.bmp"), "m/1.bmp");
  EXPECT_EQ(CMediaLocator::TextToWrite("/q/1.bmp", "/r/1.bmp", "/p"), "/r/1.bmp");
  EXPECT_EQ(CMediaLocator::TextToWrite("", "/r/1.bmp", "/p"), "/r/1.bmp");
}

}  // namespace
}  // namespace pelio
