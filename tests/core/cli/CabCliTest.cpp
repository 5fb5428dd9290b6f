/*
 * Runs the tool's cab command through a shell and checks the exit status, the printed text and the
 * cabinet on disk, for a good folder tree, for folders that cannot be packed and for malformed
 * command lines. Every test works in a TempDir of its own. The good cabinet is read back with the
 * external programs cabextract and gcab, so they must be installed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace {

using pelio::test::Quote;

namespace fs = std::filesystem;
using pelio::test::ReadFileBytes;
using pelio::test::TempDir;

// The arguments become part of a shell command line, so callers have to Quote their paths. Pinning
// the language keeps the output independent of the machine's locale.
pelio::test::CommandResult Cab(const std::string& args) {
  return pelio::test::RunCommand(pelio::test::PinLanguage(pelio::Language::Chinese) + "\"" + PELIO_CLI_PATH +
                                 "\" cab " + args);
}

TEST(CabCli, PacksAFolderTreeUnderRelativeNames) {
  TempDir dir;
  dir.Write("scene/Config.pvs", "<scene/>\r\n");
  dir.Write("scene/media/E000001.jpg", std::string(50000, 'j'));
  // A file without data still needs an entry; both the listing and the extraction below look for
  // it.
  dir.Write("scene/media/empty.wav", "");
  auto r = Cab(Quote(dir.File("pkg.cab")) + " " + Quote(dir.File("scene")));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "");

  auto test = pelio::test::RunCommand("cabextract -t " + Quote(dir.File("pkg.cab")));
  EXPECT_EQ(test.status, 0) << test.output;
  auto list = pelio::test::RunCommand("gcab -t " + Quote(dir.File("pkg.cab")));
  // Names start below the folder given, so "scene" is absent, and the parts are joined by
  // backslashes.
  EXPECT_EQ(list.output, "Config.pvs\nmedia\\E000001.jpg\nmedia\\empty.wav\n");
  auto x =
      pelio::test::RunCommand("cabextract -q -d " + Quote(dir.File("x")) + " " + Quote(dir.File("pkg.cab")));
  EXPECT_EQ(x.status, 0) << x.output;
  EXPECT_EQ(ReadFileBytes(dir.File("x/media/E000001.jpg")), std::string(50000, 'j'));
  EXPECT_TRUE(fs::exists(dir.File("x/media/empty.wav")));
}

TEST(CabCli, FailuresSayWhyAndLeaveNoCabinet) {
  TempDir dir;
  // This folder holds another folder but no file, which does not count as something to pack.
  fs::create_directories(dir.File("empty/sub"));
  struct Case {
    std::string folder;
  } cases[] = {{dir.File("empty")}, {dir.File("missing")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    auto r = Cab(Quote(dir.File("pkg.cab")) + " " + Quote(c.folder));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("error: ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find(c.folder), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir.File("pkg.cab")));
  }
}

TEST(CabCli, BadUsageExitsWithTwo) {
  TempDir dir;
  dir.Write("scene/a", "x");
  for (const std::string& args : {std::string(""), Quote(dir.File("pkg.cab")),
                                  Quote(dir.File("pkg.cab")) + " " + Quote(dir.File("scene")) + " extra",
                                  "--frobnicate " + Quote(dir.File("scene"))}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Cab(args).status, 2);
  }
  // The case with " extra" names a valid cabinet and folder, so packing before counting the words
  // would leave a file here.
  EXPECT_FALSE(fs::exists(dir.File("pkg.cab")));
}

}  // namespace
