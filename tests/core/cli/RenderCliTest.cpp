// pelioscene-cli render, run as a program on the example project; ImageMagick's identify
// and convert read what it wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/MediaFixtures.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace {

using pelio::test::CommandResult;
using pelio::test::Quote;
using pelio::test::ReadFileBytes;
using pelio::test::RunCli;
using pelio::test::RunCommand;
using pelio::test::TempDir;

// Renders the example project through the command line and checks the pictures with ImageMagick,
// an independent reader. The fixture makes a fresh example for each test and skips the test when
// that is not possible. The number of pictures is compared with the number of steps the play
// command prints for the same arguments, so render and play have to agree. The remaining tests
// cover refused arguments, failures that must leave existing files alone, and the temporary
// folder. Lines drops empty lines, so a trailing newline does not count as a frame.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The example made afresh in dir (the committed one names the folder it was made in).
std::string MakeExample(const TempDir& dir) {
#ifdef PELIO_MAKE_EXAMPLE_PATH
  const std::string folder = dir.File("example");
  if (std::system(
          (std::string("\"") + PELIO_MAKE_EXAMPLE_PATH + "\" " + Quote(folder) + " >/dev/null").c_str()) == 0)
    return folder + "/Demo.psn";
#endif
  (void)dir;
  // Reached when the maker is not part of the build or when it failed. The empty path is what
  // makes SetUp skip the test.
  return {};
}

// Counts the lines that start with "step ": each comparison yields 0 or 1 and is added up. A
// failed play is reported, but the count is still returned to the caller.
size_t PlaySteps(const std::string& args) {
  CommandResult play = RunCli("play " + args);
  EXPECT_EQ(play.status, 0) << play.output;
  size_t steps = 0;
  for (const auto& line : Lines(play.output)) steps += line.rfind("step ", 0) == 0;
  return steps;
}

// "R,G,B" of one pixel, as convert reads it.
std::string PixelAt(const std::string& file, int x, int y) {
  // The fx expressions scale each channel from 0..1 to 0..255 and cut off the fraction. The format
  // stands in single quotes because the shell would otherwise trip over its parentheses.
  CommandResult r = RunCommand("convert " + Quote(file) +
                               " -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' "
                               "-crop 1x1+" +
                               std::to_string(x) + "+" + std::to_string(y) + " info:");
  EXPECT_EQ(r.status, 0) << r.output;
  return r.output;
}

class RenderCli : public ::testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running, so the tests can rely on project_ being a
  // real path.
  void SetUp() override {
    project_ = MakeExample(dir_);
    if (project_.empty()) GTEST_SKIP() << "the example's maker is not built";
  }
  TempDir dir_;
  std::string project_;
};

TEST_F(RenderCli, GifHasAFrameForEveryStepOfPlay) {
  for (const char* action : {"0", "1"}) {
    const std::string gif = dir_.File(std::string("a") + action + ".gif");
    CommandResult r = RunCli("render " + Quote(project_) + " --action " + action + " --out " + Quote(gif));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    // identify prints one line per frame with width, height and delay, so the number of lines is
    // the number of frames.
    CommandResult id = RunCommand("identify -format '%w %h %T\\n' " + Quote(gif));
    ASSERT_EQ(id.status, 0) << id.output;
    const auto frames = Lines(id.output);
    EXPECT_EQ(frames.size(), PlaySteps(Quote(project_) + " --action " + action)) << action;
    // Action 0 ticks every 100 ms, action 1 every 50 ms; the file counts hundredths.
    const std::string each = std::string("310 230 ") + (action[0] == '0' ? "10" : "5");
    for (const auto& f : frames) EXPECT_EQ(f, each);
    // Action 1 loops, action 0 plays once: the repeat-for-ever extension only in the first.
    const bool repeats =
        ReadFileBytes(gif).find(std::string("NETSCAPE2.0\x03\x01\x00\x00", 15)) != std::string::npos;
    EXPECT_EQ(repeats, action[0] == '1');
  }
}

TEST_F(RenderCli, PngFolderHoldsOneFilePerStepAtEachWindowSize) {
  for (const char* window : {"310x230", "500x300"}) {
    const std::string folder = dir_.File(std::string("png-") + window);
    // The slash at the end of --out asks for a folder of PNG files instead of one GIF.
    CommandResult r = RunCli("render " + Quote(project_) + " --action 2 --ticks 5 --window " + window +
                             " --out " + Quote(folder + "/"));
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t steps = PlaySteps(Quote(project_) + " --action 2 --ticks 5 --window " + window);
    // Five ticks give seven steps, so the files run from step-0000.png to step-0006.png.
    EXPECT_EQ(steps, 7u);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    // A directory is listed in no particular order. With four padded digits, sorting by name is
    // also sorting by step, which the comparison below relies on.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), steps);
    for (size_t k = 0; k < steps; ++k) {
      char want[32];
      std::snprintf(want, sizeof want, "step-%04zu.png", k);
      EXPECT_EQ(names[k], want);
      CommandResult id = RunCommand("identify -format '%m %wx%h' " + Quote(folder + "/" + names[k]));
      EXPECT_EQ(id.output, std::string("PNG ") + window);
    }
  }
  // The sky stretches over the wider window; the sun (not anchored) keeps its place at the
  // top-left design coordinates: left 135, top 40 at step 1.
  const std::string wide = dir_.File("png-500x300/step-0001.png");
  const std::string design = dir_.File("png-310x230/step-0001.png");
  // Both points are the bottom right pixel, counted from 0: 499,299 of 500x300 and 309,229 of
  // 310x230. A sky left at its design size would not reach the first.
  EXPECT_EQ(PixelAt(wide, 499, 299), PixelAt(design, 309, 229));
  EXPECT_EQ(PixelAt(wide, 150, 45), PixelAt(design, 150, 45));
  // The point lies 15 right of and 5 below the sun's corner at 135,40.
  EXPECT_EQ(PixelAt(wide, 150, 45), "255,200,0");
  // A point 45 pixels lower has another colour, so the matches above do not come from a picture of
  // one flat colour.
  EXPECT_NE(PixelAt(wide, 150, 45), PixelAt(wide, 150, 90));
}

TEST_F(RenderCli, FailuresAndBadUsage) {
  const std::string gif = dir_.File("x.gif");
  const std::string p = Quote(project_);
  // Status 2 stands for arguments that are refused and 1 for a run that fails. The output must
  // also contain the given text, so that a case cannot pass by failing for some other reason.
  const struct {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"render " + p + " --action 0", 2, "pelioscene-cli render PROJECT.psn|SCENE-FOLDER"},
      {"render " + p + " --out " + Quote(gif), 2, "pelioscene-cli render PROJECT.psn|SCENE-FOLDER"},
      {"render " + p + " --action 0 --out " + Quote(gif) + " --bogus", 2,
       "pelioscene-cli render PROJECT.psn|SCENE-FOLDER"},
      {"render " + p + " --action 0 --window 0x10 --out " + Quote(gif), 2, "0x10"},
      {"render " + p + " --action 0 --window 9000x10 --out " + Quote(gif), 2, "9000x10"},
      {"render " + p + " --action 7 --out " + Quote(gif), 1, "error:"},
      {"render " + p + " --action 1 --window 1x1 --ticks 99999999 --out " + Quote(gif), 1, "131076"},
      {"render " + Quote(dir_.File("nowhere")) + " --action 0 --out " + Quote(gif), 1, "error:"},
      {"render " + p + " --action 0 --out " + Quote(dir_.File("no/such/dir/x.gif")), 1, "x.gif"},
  };
  for (const auto& c : cases) {
    CommandResult r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  // One look after the loop is enough, since every case that names this file is expected to fail.
  EXPECT_FALSE(std::filesystem::exists(gif));

  // --help wins over everything else and explains every option on standard output.
  for (auto language : {pelio::Language::Chinese, pelio::Language::English}) {
    // The unknown option alone would give status 2, as in the table above, so status 0 shows that
    // --help is honoured first.
    CommandResult help = RunCli("render --help --bogus", language);
    EXPECT_EQ(help.status, 0) << help.output;
    for (const char* option :
         {"--action", "--window", "--ticks", "--skip-bad", "--out FILE.gif", "--out FOLDER/"})
      EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
  }
  EXPECT_EQ(RunCli("play --help").status, 0);

  // A failed render leaves an older file of that name as it was, with nothing beside it.
  dir_.Write("old/x.gif", "older");
  CommandResult r = RunCli("render " + p + " --action 7 --out " + Quote(dir_.File("old/x.gif")));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadFileBytes(dir_.File("old/x.gif")), "older");
  // A default-made iterator is the end of a listing, so this counts the entries: only the old
  // file, with no partial output beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.File("old")), {}), 1);

  // A folder that already holds files is not written into.
  dir_.Write("full/keep.txt", "mine");
  r = RunCli("render " + p + " --action 0 --out " + Quote(dir_.File("full")));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("full"), std::string::npos) << r.output;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.File("full")), {}), 1);
}

// A scene folder whose picture does not decode is named; the project's temporary folder
// is gone afterwards.
TEST_F(RenderCli, UnreadableMediaAndTheTemporaryFolder) {
  const std::string tmp = dir_.File("tmp");
  std::filesystem::create_directories(tmp);
  const std::string scene = dir_.File("scene");
  CommandResult gen = RunCli("generate " + Quote(project_) + " --root " + Quote(scene));
  ASSERT_EQ(gen.status, 0) << gen.output;
  std::string folder;
  // Takes the folder that generate made under the root. The assertion below stops the test if
  // there is none.
  for (const auto& e : std::filesystem::directory_iterator(scene)) folder = e.path().string();
  ASSERT_FALSE(folder.empty());
  std::string broken;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".gif") broken = e.path().string();
  ASSERT_FALSE(broken.empty());
  // Keeps the GIF signature but no usable picture after it, so the file looks right at its start
  // and fails only on decoding.
  pelio::test::WriteBytes(broken, "GIF89a broken");
  CommandResult r = RunCli("render " + Quote(folder) + " --action 0 --out " + Quote(dir_.File("b.gif")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find(std::filesystem::path(broken).filename().string()), std::string::npos) << r.output;

  // Setting TMPDIR in front of the command changes it for this one run only. RunCommand is used
  // because RunCli takes just the program's arguments.
  r = RunCommand("TMPDIR=" + Quote(tmp) + " " + Quote(PELIO_CLI_PATH) + " render " + Quote(project_) +
                 " --action 0 --ticks 2 --out " + Quote(dir_.File("t.gif")));
  EXPECT_EQ(r.status, 0) << r.output;
  // The folder was made beforehand, as is_empty throws on a missing path.
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

}  // namespace
