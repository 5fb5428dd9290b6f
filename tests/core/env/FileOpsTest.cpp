/*
 * Checks the file helpers: name patterns, whole reads with a size limit, atomic writes, deletion,
 * the two ways of copying, and deletion by pattern, which sends sounds to the trash. The tests
 * mostly compare exact bytes and result codes, then look at what is left on disk, because a
 * refused call must neither harm a file nor leave one behind. Links, permissions, FIFOs and the
 * trash are tested only outside Windows. The trash tests share a fixture that moves the trash into
 * the temp folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "ScopedEnv.h"
#include "env/FileOps.h"
#include "env/Paths.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;

// The error code overloads keep a missing folder from throwing. It gives an empty set, just as an
// empty folder does, so a test that expects emptiness has to check separately that the folder
// exists.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    out.insert(it->path().filename().string());
  return out;
}

TEST(FileOps, PatternsMatchIgnoringCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // "*.*" matches every name, even "noext" without a dot, while "*.wav" does need its dot. In
  // "abcb" the star must reach past the first b to let the pattern end at the last one.
  const Case cases[] = {
      {"a.MP3", "*.mp3", true},   {"song.mp3", "*.MP3", true}, {"a.mp3x", "*.mp3", false},
      {"a.b.wav", "*.WAV", true}, {"wav", "*.wav", false},     {"noext", "*.*", true},
      {".hidden", "*.*", true},   {"abc", "a?c", true},        {"ac", "a?c", false},
      {"abcb", "a*b", true},      {"abc", "a*b", false},       {"E000001.jpg", "E*1.JPG", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FileOps, ReadsAndWritesWholeFilesAtomically) {
  TempDir dir;
  // The old content shows that a failed read clears the buffer.
  std::string out = "stale";
  EXPECT_EQ(ReadWholeFile(dir.File("none"), out), ReadResult::Missing);
  EXPECT_EQ(out, "");
  EXPECT_EQ(ReadWholeFile(dir.path().string(), out), ReadResult::NotAFile);

  std::string path = dir.File("sub/f.bin");
  // The length is given because the text holds a NUL, at which the constructor would otherwise
  // stop. The CR LF shows that line ends are not translated.
  const std::string bytes("a\0b\r\n", 5);
  ASSERT_TRUE(WriteFileAtomically(path, bytes));
  EXPECT_EQ(ReadWholeFile(path, out), ReadResult::Ok);
  EXPECT_EQ(out, bytes);
#ifndef _WIN32
  // Replacing a file must keep its mode: 0600 is set here and expected again after the rewrite.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(ReadFileBytes(path), "new");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Through a link the target is replaced and the link stays.
  fs::create_symlink(path, dir.path() / "link");
  ASSERT_TRUE(WriteFileAtomically(dir.File("link"), "via link"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
  EXPECT_EQ(ReadFileBytes(path), "via link");
#endif
  // No temporary file may remain beside the target after the writes.
  EXPECT_EQ(Names(dir.path() / "sub"), (std::set<std::string>{"f.bin"}));
}

#ifndef _WIN32
// A file whose stated size is 0 (as /proc's are) is read to its end, within the limit; a
// regular file of exactly the limit is taken whole.
TEST(FileOps, ReadsPastTheStatedSizeUpToTheLimit) {
  std::string out;
  ASSERT_EQ(ReadWholeFile("/proc/self/status", out), ReadResult::Ok);
  // Finding a line well inside the text shows that reading did not stop at the stated size.
  EXPECT_NE(out.find("\nVmRSS:"), std::string::npos);
  EXPECT_EQ(ReadWholeFile("/proc/self/status", out, 16), ReadResult::TooLarge);
  TempDir dir;
  const std::string path = dir.Write("ten.bin", "0123456789");
  EXPECT_EQ(ReadWholeFile(path, out, 10), ReadResult::Ok);
  EXPECT_EQ(out, "0123456789");
  EXPECT_EQ(ReadWholeFile(path, out, 9), ReadResult::TooLarge);
}
#endif

// Files of sizes around the reads' own lengths come out whole into every kind of buffer,
// with a limit of their size taken and one byte less refused.
TEST(FileOps, ReadsFilesOfEverySizeWhole) {
  TempDir dir;
  for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 65539u, 1u << 20}) {
    std::string bytes(size, '\0');
    // The multiplication alone would repeat every 256 bytes. The added i / 7 breaks that: byte 0
    // is 0, and byte 256 is 0 + 36. A block read twice or put in the wrong place therefore shows
    // up.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 7);
    const std::string path = dir.Write("f" + std::to_string(size), bytes);
    std::string text;
    ASSERT_EQ(ReadWholeFile(path, text, size), ReadResult::Ok) << size;
    EXPECT_EQ(text, bytes) << size;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(ReadWholeFile(path, data, size), ReadResult::Ok) << size;
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes) << size;
    ByteBuffer unzeroed;
    ASSERT_EQ(ReadWholeFile(path, unzeroed, size), ReadResult::Ok) << size;
    EXPECT_EQ(std::string(unzeroed.begin(), unzeroed.end()), bytes) << size;
    // For an empty file size - 1 would wrap round to the largest size_t, which is no limit at all.
    if (size == 0) continue;
    EXPECT_EQ(ReadWholeFile(path, text, size - 1), ReadResult::TooLarge) << size;
    EXPECT_EQ(ReadWholeFile(path, data, size - 1), ReadResult::TooLarge) << size;
    // The vector still held the whole file from the read above, so a refusal must empty it and not
    // just return.
    EXPECT_TRUE(data.empty()) << size;
    EXPECT_EQ(ReadWholeFile(path, unzeroed, size - 1), ReadResult::TooLarge) << size;
    EXPECT_TRUE(unzeroed.empty()) << size;
  }
}

TEST(FileOps, DeletePathRemovesFilesAndFolders) {
  TempDir dir;
  std::string file = dir.Write("f.txt", "x");
  dir.Write("tree/a/b.txt", "x");
  EXPECT_TRUE(DeletePath(file));
  EXPECT_TRUE(DeletePath(dir.File("tree")));
  EXPECT_FALSE(PathExists(file));
  EXPECT_FALSE(PathExists(dir.File("tree")));
  // A path that is not there counts as a failure.
  EXPECT_FALSE(DeletePath(dir.File("none")));
}

TEST(FileOps, CopiesARegularFileWholeOverWhateverFileWasThere) {
  TempDir dir;
  std::string bytes(3 << 20, '\0');
  // i * 7 repeats every 256 bytes, so i / 4096 adds one for each 4 KiB block: byte 0 is 0 and byte
  // 4096 is 1. Swapped neighbouring blocks would be noticed.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  const std::string from = dir.Write("from.jpg", bytes);
  EXPECT_EQ(CopyRegularFile(from, dir.File("new.jpg")), CopyResult::Copied);
  EXPECT_EQ(ReadFileBytes(dir.File("new.jpg")), bytes);
  // A longer file already there is overwritten to the source's length.
  dir.Write("old.jpg", bytes + bytes);
  EXPECT_EQ(CopyRegularFile(from, dir.File("old.jpg")), CopyResult::Copied);
  EXPECT_EQ(ReadFileBytes(dir.File("old.jpg")), bytes);
  // Truncating the target before noticing that it is the source would destroy the data. The read
  // of from below proves that it survived.
  EXPECT_EQ(CopyRegularFile(from, from), CopyResult::SameFile);
  EXPECT_EQ(CopyRegularFile(dir.File("none.jpg"), dir.File("x.jpg")), CopyResult::Failed);
  EXPECT_EQ(CopyRegularFile(dir.path().string(), dir.File("y.jpg")), CopyResult::NotAFile);
  EXPECT_EQ(CopyRegularFile(from, dir.path().string()), CopyResult::NotAFile);
  // The missing folders are not made here, unlike in WriteFileAtomically.
  EXPECT_EQ(CopyRegularFile(from, dir.File("no/such/folder.jpg")), CopyResult::Failed);
  EXPECT_EQ(ReadFileBytes(from), bytes);
#ifndef _WIN32
  // Another name for the source, by a link of either kind, leaves it as it was.
  fs::create_symlink(from, dir.path() / "soft.jpg");
  fs::create_hard_link(from, dir.path() / "hard.jpg");
  EXPECT_EQ(CopyRegularFile(from, dir.File("soft.jpg")), CopyResult::SameFile);
  EXPECT_EQ(CopyRegularFile(dir.File("hard.jpg"), from), CopyResult::SameFile);
  EXPECT_EQ(ReadFileBytes(from), bytes);
  // The copy takes the source's permissions.
  fs::permissions(from, fs::perms::owner_read | fs::perms::group_read);
  // The source is now 0440. The copy must end up without the owner's write bit too, although it
  // had to be written first.
  EXPECT_EQ(CopyRegularFile(from, dir.File("ro.jpg")), CopyResult::Copied);
  EXPECT_EQ(fs::status(dir.File("ro.jpg")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read);
  // A FIFO on either side is refused at once, never waited on.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(CopyRegularFile(dir.File("fifo"), dir.File("z.jpg")), CopyResult::NotAFile);
  EXPECT_EQ(CopyRegularFile(from, dir.File("fifo")), CopyResult::NotAFile);
#endif
}

// Into a new file only: whatever is at the target already stays as it was, and made tells
// which calls created their target.
TEST(FileOps, CopiesToANewFileOnlyAndSaysWhetherItMadeOne) {
  TempDir dir;
  std::string bytes(1 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 512);
  const std::string from = dir.Write("from.gif", bytes);
  dir.Write("old.gif", "old");
  fs::create_directory(dir.path() / "folder");
#ifndef _WIN32
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // This link's target does not exist, so following it would create "nowhere". The copy must treat
  // the link itself as something already there.
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling.gif");
  fs::create_symlink(from, dir.path() / "soft.gif");
#endif
  struct Case {
    const char* what;
    std::string from, to;
    CopyResult result;
    bool made;
  };
  // Anything at the target gives Exists, even the source itself, for which CopyRegularFile answers
  // SameFile. With the target free, a missing source is Failed and one that is not a regular file
  // is NotAFile.
  const std::vector<Case> cases = {
      {"a new file", from, dir.File("new.gif"), CopyResult::Copied, true},
      {"a file already there", from, dir.File("old.gif"), CopyResult::Exists, false},
      {"the source itself", from, from, CopyResult::Exists, false},
      {"a folder there", from, dir.File("folder"), CopyResult::Exists, false},
      {"a missing source", dir.File("none.gif"), dir.File("a.gif"), CopyResult::Failed, false},
      {"a folder as the source", dir.File("folder"), dir.File("b.gif"), CopyResult::NotAFile, false},
      {"a missing target folder", from, dir.File("no/such/c.gif"), CopyResult::Failed, false},
#ifndef _WIN32
      {"a FIFO as the source", dir.File("fifo"), dir.File("d.gif"), CopyResult::NotAFile, false},
      {"a FIFO there", from, dir.File("fifo"), CopyResult::Exists, false},
      {"a link to nothing there", from, dir.File("dangling.gif"), CopyResult::Exists, false},
      {"a link to the source there", from, dir.File("soft.gif"), CopyResult::Exists, false},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from the opposite of the expected value proves that the call sets made on every
    // path, refusals included.
    bool made = !c.made;
    EXPECT_EQ(CopyToNewFile(c.from, c.to, made), c.result);
    EXPECT_EQ(made, c.made);
  }
  EXPECT_EQ(ReadFileBytes(dir.File("new.gif")), bytes);
  EXPECT_EQ(ReadFileBytes(dir.File("old.gif")), "old");
  EXPECT_EQ(ReadFileBytes(from), bytes);
  // A refused copy must not leave an empty target behind, nor create a file through the dangling
  // link.
  for (const char* never : {"a.gif", "b.gif", "d.gif", "nowhere"})
    EXPECT_FALSE(fs::exists(dir.path() / never)) << never;
#ifndef _WIN32
  // The copy takes the source's permissions, as CopyRegularFile's does.
  fs::permissions(from, fs::perms::owner_read | fs::perms::group_read);
  bool made = false;
  EXPECT_EQ(CopyToNewFile(from, dir.File("ro.gif"), made), CopyResult::Copied);
  EXPECT_EQ(fs::status(dir.File("ro.gif")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read);
#endif
}

#ifndef _WIN32

// "YYYY-MM-DDThh:mm:ss" and the line end.
bool IsTrashDate(const std::string& s) {
  // A 'd' stands for any digit and every other character for itself. The length is compared first,
  // which keeps s[i] in range and also demands that nothing follows the line end.
  const std::string shape = "dddd-dd-ddTdd:dd:dd\n";
  if (s.size() != shape.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (shape[i] == 'd' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != shape[i]) return false;
  return true;
}

// Pointing XDG_DATA_HOME into the temp folder keeps the tests out of the user's own trash. dir
// comes first because the other members are built from it; trash and scene are only paths, and the
// folders appear when something is written there.
class DeleteMatchingTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedEnv data{"XDG_DATA_HOME", dir.File("data")};
  fs::path trash = dir.path() / "data/Trash";
  std::string scene = dir.File("scene");
};

TEST_F(DeleteMatchingTest, SoundsGoToTheTrashAndTheRestIsDeleted) {
  for (const char* name :
       {"a.mp3", "B.MP3", "c.Wav", "d.wav", "歌 1.mp3", "Config.pvs", "E000001.jpg", "noext"})
    dir.Write(std::string("scene/") + name, name);
  dir.Write("scene/sub/inner.txt", "x");
  dir.Write("data/Trash/files/a.mp3", "older");  // a name already in the trash

  ASSERT_TRUE(DeleteMatching(scene, "*.mp3"));
  // The leading slash is ignored and case does not matter, so this takes c.Wav and d.wav.
  ASSERT_TRUE(DeleteMatching(scene, "/*.WAV"));
  EXPECT_EQ(Names(scene), (std::set<std::string>{"Config.pvs", "E000001.jpg", "noext", "sub"}));
  // The name a.mp3 was taken, so the newcomer became a.2.mp3. The content checks below make sure
  // that the older file was not the one renamed or overwritten.
  EXPECT_EQ(Names(trash / "files"),
            (std::set<std::string>{"a.mp3", "a.2.mp3", "B.MP3", "c.Wav", "d.wav", "歌 1.mp3"}));
  EXPECT_EQ(ReadFileBytes((trash / "files/a.2.mp3").string()), "a.mp3");
  EXPECT_EQ(ReadFileBytes((trash / "files/a.mp3").string()), "older");

  struct Expect {
    const char* infoName;
    std::string path;
  };
  // The info file is named after the item in the trash, but its Path gives the original place:
  // a.2.mp3 points back to a.mp3. Path is percent-encoded byte by byte in UTF-8, so 歌 becomes
  // %E6%AD%8C and the space %20.
  for (const Expect& e : {Expect{"a.2.mp3", scene + "/a.mp3"}, Expect{"c.Wav", scene + "/c.Wav"},
                          Expect{"歌 1.mp3", scene + "/%E6%AD%8C%201.mp3"}}) {
    std::string text = ReadFileBytes((trash / "info" / (std::string(e.infoName) + ".trashinfo")).string());
    EXPECT_EQ(text.substr(0, text.find("DeletionDate=")), "[Trash Info]\nPath=" + e.path + "\n");
    // 13 is the length of "DeletionDate=". Passing all the rest of the text also checks that the
    // date is the last line.
    EXPECT_TRUE(IsTrashDate(text.substr(text.find("DeletionDate=") + 13))) << text;
  }

  // "*.*" takes everything left, the subfolder with its content and the name without a dot
  // included, but the scene folder itself must stay.
  ASSERT_TRUE(DeleteMatching(scene, "*.*"));
  EXPECT_TRUE(DirectoryExists(scene));
  EXPECT_TRUE(Names(scene).empty());
  EXPECT_EQ(Names(trash / "files").size(), 6u);  // nothing more went to the trash
  EXPECT_TRUE(DeleteMatching(scene, "*.mp3"));   // nothing left to match
}

TEST_F(DeleteMatchingTest, ReportsFailureWhenTheTrashCannotBeUsed) {
  // A plain file in place of the data folder means that no trash folder can be made below it.
  dir.Write("data", "a file where the data folder should be");
  dir.Write("scene/a.mp3", "x");
  EXPECT_FALSE(DeleteMatching(scene, "*.mp3"));
  EXPECT_TRUE(PathExists(scene + "/a.mp3"));  // never deleted instead
  // A missing folder is a failure, whereas an existing folder without a match is a success.
  EXPECT_FALSE(DeleteMatching(dir.File("none"), "*.*"));
}

#endif

}  // namespace
}  // namespace pelio
