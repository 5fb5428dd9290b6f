// pelioscene-cli reading files a hostile or unlucky user hands it: pipes, devices, huge
// sparse files, links to nothing, numbers past what an int holds, projects another editor
// saved as UTF-8 or UTF-16, a GIF of millions of tiny frames. Each ends at once with a
// clear message (or is read as it should be), never hangs, never aborts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "res/Strings.h"
#include "support/MediaFixtures.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::TempDir;

// The arguments are pasted into the XML unescaped, so they must already be valid there. The
// declaration says gb2312 whatever the bytes are: in the UTF-8 and UTF-16 cases the byte-order
// mark has to win over it.
std::string MinimalProject(const std::string& scene, const std::string& designWidth = "310",
                           const std::string& library = "") {
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"" + scene + "\">\r\n<Designer Width=\"" +
         designWidth + "\" Height=\"230\"/>\r\n<ElementsLibrary>" + library +
         "</ElementsLibrary>\r\n<Background/>\r\n<ActionList/>\r\n</Scene>\r\n";
}

// UTF-16 of a text of characters from the basic plane, with its byte-order mark.
std::string Utf16(const std::string& utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    // A plain char may be signed, and then the bytes of a Chinese character would be negative and
    // pass the test for ASCII below.
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    if (b < 0x80) {
      c = b;
      i += 1;
    } else if ((b & 0xE0) == 0xC0) {
      // The following bytes are read without a check of the length, so the text must be complete
      // UTF-8.
      c = (b & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
      i += 2;
    } else {
      // For 春, bytes E6 98 A5, this gives 6000 + 600 + 25 = 6625 in hexadecimal. It is written as
      // 66 25 in big-endian order and 25 66 in little-endian order.
      c = (b & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
      i += 3;
    }
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    // The braces make a string of exactly these two bytes, also when one is zero, as the high byte
    // of every ASCII character is. Parentheses would mean a count and a character to repeat.
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// A scene folder with a real Config.pvs and script from the fixtures.
std::string SceneFolder(const TempDir& dir) {
  const std::string folder = dir.File("scene");
  fs::create_directories(folder);
  // Both files start out sound, so a case that spoils one of them knows which of the two the tool
  // stumbles over.
  for (const char* name : {"Config.pvs", "VBScript.pvs"})
    fs::copy_file(std::string(PELIO_SOURCE_DIR) + "/tests/fixtures/scenes/actions/" + name,
                  folder + "/" + name);
  return folder;
}

std::string SparseFile(const TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  // The name may contain a folder, as in scene/Config.pvs.
  fs::create_directories(fs::path(path).parent_path());
  // Sets the length without writing data, so the gigabyte takes hardly any disk space.
  EXPECT_EQ(test::RunCommand("truncate -s 1G " + Quote(path)).status, 0);
  return path;
}

// Functions and not plain strings, because the paths depend on a folder that exists only while the
// test runs. args also creates the files it names, so it must be called before the tool starts;
// says only builds the expected text for the same folder.
struct FileCase {
  const char* what;
  std::function<std::string(const TempDir&)> args;  // the CLI's arguments
  int status;
  std::function<std::string(const TempDir&)> says;  // a text the output must hold
};

const std::vector<FileCase>& Cases() {
  // Built once, on the first call. Status 1 goes with a refusal and 0 with a file that is read.
  // The design width 2147483648 is one more than a 32-bit int holds; it is not refused but brought
  // down to 16777216, and the height stays 230.
  static const std::vector<FileCase> cases = {
      {"a FIFO as the project",
       [](const TempDir& d) {
         // Opening a pipe to read normally waits for a writer, and none ever comes here. The tool
         // has to notice the kind of file without waiting.
         mkfifo(d.File("f.psn").c_str(), 0600);
         return "info " + Quote(d.File("f.psn"));
       },
       1, [](const TempDir& d) { return FillIn(str::FileNotRegular, d.File("f.psn")); }},
      {"the zero device as the project", [](const TempDir&) { return std::string("info /dev/zero"); }, 1,
       [](const TempDir&) { return FillIn(str::FileNotRegular, "/dev/zero"); }},
      {"a sparse 1 GB project", [](const TempDir& d) { return "info " + Quote(SparseFile(d, "big.psn")); }, 1,
       [](const TempDir& d) { return FillIn(str::FileTooLarge, d.File("big.psn"), "64 MB"); }},
      {"Config.pvs a link to the zero device",
       [](const TempDir& d) {
         const std::string folder = SceneFolder(d);
         fs::remove(folder + "/Config.pvs");
         // What the link leads to decides, not the link, yet the message names the path inside the
         // scene folder.
         fs::create_symlink("/dev/zero", folder + "/Config.pvs");
         return "play " + Quote(folder) + " --action 0";
       },
       1, [](const TempDir& d) { return FillIn(str::FileNotRegular, d.File("scene/Config.pvs")); }},
      {"a sparse 1 GB Config.pvs",
       [](const TempDir& d) {
         const std::string folder = SceneFolder(d);
         // Without this, truncate would lengthen the copied file and keep its text at the start.
         fs::remove(folder + "/Config.pvs");
         SparseFile(d, "scene/Config.pvs");
         return "play " + Quote(folder) + " --action 0";
       },
       1, [](const TempDir& d) { return FillIn(str::FileTooLarge, d.File("scene/Config.pvs"), "64 MB"); }},
      {"a FIFO as VBScript.pvs",
       [](const TempDir& d) {
         const std::string folder = SceneFolder(d);
         fs::remove(folder + "/VBScript.pvs");
         // Config.pvs stays sound, so play gets past it and reaches the script.
         mkfifo((folder + "/VBScript.pvs").c_str(), 0600);
         return "play " + Quote(folder) + " --action 0";
       },
       1, [](const TempDir& d) { return FillIn(str::FileNotRegular, d.File("scene/VBScript.pvs")); }},
      {"a project saved as UTF-8 with a byte-order mark",
       [](const TempDir& d) {
         return "info " + Quote(d.Write("u8.psn", "\xEF\xBB\xBF" + MinimalProject("春天")));
       },
       0, [](const TempDir&) { return std::string("scene name=\"春天\""); }},
      {"a project saved as UTF-16 (little-endian)",
       [](const TempDir& d) {
         return "info " + Quote(d.Write("le.psn", Utf16(MinimalProject("春天"), false)));
       },
       0, [](const TempDir&) { return std::string("scene name=\"春天\""); }},
      {"a project saved as UTF-16 (big-endian)",
       [](const TempDir& d) {
         return "info " + Quote(d.Write("be.psn", Utf16(MinimalProject("春天"), true)));
       },
       0, [](const TempDir&) { return std::string("scene name=\"春天\""); }},
      {"a design width past what an int holds",
       [](const TempDir& d) { return "info " + Quote(d.Write("w.psn", MinimalProject("S", "2147483648"))); },
       0, [](const TempDir&) { return std::string("design width=16777216 height=230"); }},
      {"an element that is a link to nothing",
       [](const TempDir& d) {
         // The target is never made; creating a link does not require one. The message must name
         // the link, which is the path the project holds.
         fs::create_symlink(d.File("gone.jpg"), d.File("dangling.jpg"));
         return "info " +
                Quote(d.Write(
                    "l.psn",
                    MinimalProject("S", "310", "<Element0 FileName=\"" + d.File("dangling.jpg") + "\"/>")));
       },
       1, [](const TempDir& d) { return FillIn(str::ReadMissingElementFile, d.File("dangling.jpg")); }},
      {"a GIF of more tiny frames than any animation has",
       [](const TempDir& d) {
         test::GifRecipe gif;
         gif.width = 1;
         gif.height = 1;
         gif.palette = {{0, 0, 0}, {255, 255, 255}};
         // With frames of 1 by 1 only their number is large, not the picture, so it is the count
         // that must be refused.
         gif.frames.assign(20000, test::SolidGifFrame(0, 0, 1, 1, 1));
         EXPECT_TRUE(test::WriteGif(d.File("many.gif"), gif));
         return "info " + Quote(d.Write("g.psn", MinimalProject(
                                                     "S", "310",
                                                     "<Element0 FileName=\"" + d.File("many.gif") + "\"/>")));
       },
       1, [](const TempDir&) { return std::string(str::ReadBadElementFile); }},
  };
  return cases;
}

TEST(HostileFilesCli, EndAtOnceWithAClearMessageOrReadAsTheyShould) {
  for (const FileCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, since several of them make the same scene folder and would
    // collide.
    TempDir dir;
    // A hang is a failure too.
    auto r = test::RunCommand(test::PinLanguage(Language::Chinese) + "timeout 20 " + Quote(PELIO_CLI_PATH) +
                              " " + c.args(dir));
    // If the 20 seconds run out, timeout exits with 124, which matches neither of the statuses in
    // the table, so a hang fails here.
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says(dir)), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace pelio
