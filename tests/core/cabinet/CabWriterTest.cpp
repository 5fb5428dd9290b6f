/*
 * Packs small trees of files into cabinets inside temporary folders and checks the result, or the
 * refusal, on disk. The path of a successful case is write a tree, pack it, parse the cabinet back
 * with an independent reader, then compare fields or contents with numbers worked out by hand.
 * Failing cases compare the error code and then list the destination folder, so that a leftover
 * temporary file or a damaged older cabinet shows up. Where a test drives the writer directly, the
 * order is Create, AddFolder, Flush, with the thread count and cancel check set before Create.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "CabTestSupport.h"
#include "CabTestTree.h"
#include "cabinet/CabWriter.h"
#include "env/UsableProcessors.h"
#include "env/TextEncoding.h"

namespace pelio::test {
namespace {

namespace fs = std::filesystem;

// Sets a file's modification time from a calendar date in local time, the form in which the layout
// tests expect to find it in the cabinet.
void SetLocalWriteTime(const std::string& path, int year, int mon, int day, int hour, int min, int sec) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so March 2021 becomes 121 and 2.
  t.tm_year = year - 1900;
  t.tm_mon = mon - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_sec = sec;
  // A negative value makes mktime work out whether daylight saving applies on that date; a fixed 0
  // would move summer dates by an hour in zones that have it.
  t.tm_isdst = -1;
  auto when = std::chrono::system_clock::from_time_t(std::mktime(&t));
  // last_write_time takes the file clock, whose epoch may differ from the system clock's, hence
  // the conversion.
  fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

// Gives an empty optional when parsing fails, so callers assert on the result before they
// dereference it.
std::optional<ParsedCabinet> ParseFile(const std::string& path) {
  return ParseCabinet(ReadFileBytes(path));
}

// Everything in a folder, to show that a refused cabinet leaves nothing behind.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // directory_iterator promises no order, and callers compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// The three sizes cover a file inside one block, a file that crosses a block boundary and a file
// that adds no data but still needs an entry.
TEST(CabWriterLayout, ThreeFilesOfTenFortyThousandAndZeroBytes) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"a.txt", "0123456789"}, {"b.bin", TextBytes(40000, 1)}, {"c.txt", ""}});
  // The seconds are even because the stored time counts in steps of two seconds; an odd value
  // would not survive.
  SetLocalWriteTime(src + "/a.txt", 2021, 3, 4, 5, 6, 8);
  ASSERT_TRUE(PackFolder(dir.File("out.cab"), src).ok);

  std::string bytes = ReadFileBytes(dir.File("out.cab"));
  auto cab = ParseCabinet(bytes);
  ASSERT_TRUE(cab);
  EXPECT_EQ(cab->cbCabinet, bytes.size());
  // The header takes 36 bytes and the folder entry 8, which makes 44.
  EXPECT_EQ(cab->coffFiles, 44u);  // directly after the header and the one folder entry
  EXPECT_EQ(cab->versionMinor, 3);
  EXPECT_EQ(cab->versionMajor, 1);
  EXPECT_EQ(cab->cFolders, 1);
  EXPECT_EQ(cab->cFiles, 3);
  EXPECT_EQ(cab->flags, 0);
  EXPECT_EQ(cab->setId, 12345);
  EXPECT_EQ(cab->iCabinet, 0);
  EXPECT_EQ(cab->typeCompress, 1);
  EXPECT_EQ(cab->coffCabStart, cab->endOfFileEntries);  // the data follows the file entries
  // Each file entry is 16 fixed bytes plus the name and its closing zero byte, here 5 + 1 = 6 for
  // each name: 44 + 48 + 18 = 110.
  EXPECT_EQ(cab->endOfFileEntries, 44u + 3 * 16 + 6 + 6 + 6);

  ASSERT_EQ(cab->files.size(), 3u);
  // An offset is the sum of the sizes before it, so the empty file sits at the very end of the
  // stream, at 10 + 40000 = 40010.
  const std::uint32_t sizes[] = {10, 40000, 0}, offsets[] = {0, 10, 40010};
  const char* names[] = {"a.txt", "b.bin", "c.txt"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(cab->files[i].name, names[i]);
    EXPECT_EQ(cab->files[i].size, sizes[i]);
    EXPECT_EQ(cab->files[i].offset, offsets[i]);
    EXPECT_EQ(cab->files[i].folder, 0);
    EXPECT_EQ(cab->files[i].attribs, 0x20);
  }
  // The date packs years since 1980 from bit 9, the month from bit 5 and the day below: 41 * 512 +
  // 96 + 4 = 21092.
  EXPECT_EQ(cab->files[0].date, ((2021 - 1980) << 9) | (3 << 5) | 4);
  // The last 4 is the 8 seconds halved.
  EXPECT_EQ(cab->files[0].time, (5 << 11) | (6 << 5) | 4);

  ASSERT_EQ(cab->cCFData, 2);
  ASSERT_EQ(cab->blocks.size(), 2u);
  // Blocks are cut from the joined stream, not per file: 40010 bytes give one full block of 32768,
  // holding a.txt and the start of b.bin, and a rest of 7242.
  EXPECT_EQ(cab->blocks[0].cbUncomp, 32768);
  EXPECT_EQ(cab->blocks[1].cbUncomp, 7242);
  EXPECT_EQ(cab->blocks[0].fileOffset, cab->coffCabStart);
  EXPECT_EQ(ContentsOf(*cab), ReadTree(src));
}

TEST(CabWriterLayout, SubfolderNamesUseBackslashesAndChineseNamesAreStoredInGb18030) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"Config.pvs", "x"}, {"media\\deeper\\E000004.jpg", "y"}, {"场景\\图片一.gif", "z"}});
  ASSERT_TRUE(PackFolder(dir.File("out.cab"), src).ok);
  auto cab = ParseFile(dir.File("out.cab"));
  ASSERT_TRUE(cab);
  ASSERT_EQ(cab->files.size(), 3u);
  EXPECT_EQ(cab->files[0].name, "Config.pvs");
  EXPECT_EQ(cab->files[1].name, "media\\deeper\\E000004.jpg");
  // 场 景 \ 图 片 一 .gif in GB18030 (GBK) bytes, and no name-is-UTF flag.
  EXPECT_EQ(cab->files[2].name, "\xB3\xA1\xBE\xB0\\\xCD\xBC\xC6\xAC\xD2\xBB.gif");
  EXPECT_EQ(cab->files[2].attribs & 0x80, 0);

  // cabextract, told the code page, gives back the names as they were.
  auto list = RunCommand("cabextract -l -e GB18030 " + Quote(dir.File("out.cab")));
  // cabextract lists the stored backslash as a slash, so the expected text differs from the stored
  // name in its separator as well as its encoding.
  EXPECT_NE(list.output.find("场景/图片一.gif"), std::string::npos) << list.output;
}

TEST(CabWriterLayout, ReadOnlyAndOldFilesKeepTheirAttributeAndClampTheirDate) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"old.txt", "1975"}, {"ro.txt", "read only"}});
  SetLocalWriteTime(src + "/old.txt", 1975, 6, 30, 12, 0, 0);
  // This replaces the whole permission set, so nobody keeps a write bit and the file counts as
  // read-only.
  fs::permissions(src + "/ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(PackFolder(dir.File("out.cab"), src).ok);
  auto cab = ParseFile(dir.File("out.cab"));
  ASSERT_TRUE(cab);
  ASSERT_EQ(cab->files.size(), 2u);
  // Year 0, month 1, day 1: (0 << 9) | (1 << 5) | 1 = 0x21. The time is clamped along with the
  // date, so noon becomes 0.
  EXPECT_EQ(cab->files[0].date, 0x0021);  // 1980-01-01, the earliest date there is
  EXPECT_EQ(cab->files[0].time, 0);
  EXPECT_EQ(cab->files[0].attribs, 0x20);
  // The archive bit 0x20 plus the read-only bit 0x01.
  EXPECT_EQ(cab->files[1].attribs, 0x21);
  fs::permissions(src + "/ro.txt", fs::perms::owner_write, fs::perm_options::add);
}

// The number of threads may change the speed but not the output: blocks finished out of order must
// still be written in stream order.
TEST(CabWriterThreads, OneThreadAndManyGiveTheSameBytes) {
  TempDir dir;
  std::string src = dir.File("src");
  std::map<std::string, std::string> files;
  // Files 0, 3, 6 and 9 are random and hardly shrink, the others are text, so neighbouring blocks
  // differ in compressed size and in the work they take.
  for (int i = 0; i < 12; ++i)
    files["f" + std::to_string(i)] = i % 3 ? TextBytes(50000 + 777 * i, i) : RandomBytes(40000 + 333 * i, i);
  WriteTree(src, files);
  ASSERT_TRUE(PackFolder(dir.File("one.cab"), src, 1).ok);
  const std::string one = ReadFileBytes(dir.File("one.cab"));
  for (unsigned threads : {2u, 3u, 8u, 32u}) {
    SCOPED_TRACE(threads);
    ASSERT_TRUE(PackFolder(dir.File("many.cab"), src, threads).ok);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole cabinets.
    EXPECT_TRUE(ReadFileBytes(dir.File("many.cab")) == one);
  }
  auto cab = ParseCabinet(one);
  ASSERT_TRUE(cab);
  // Guards the test's premise. The files add up to 603290 bytes, which is 19 blocks: several for
  // each of 8 threads, and fewer than the 32 threads of the last run.
  EXPECT_GT(cab->blocks.size(), 16u);
}

#if defined(__linux__)
// The default thread count follows the processors the process may use (taskset, a
// container's cpuset), not the machine's: pinned to one or two, the writer starts that many.
TEST(CabWriterThreads, TheDefaultCountIsTheAffinitySet) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  // The allowed processors need not start at 0 or be contiguous, so their numbers are collected
  // and the pinning below picks from them.
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) cpus.push_back(c);
  EXPECT_EQ(UsableProcessorCount(), cpus.size());
  for (std::size_t n : {std::size_t(1), std::size_t(2)}) {
    if (cpus.size() < n) continue;
    // Stays 0 if the affinity call fails, which then fails the comparison with n.
    unsigned seen = 0;
    // A thread of its own, so the test process keeps its set.
    std::thread([&] {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (std::size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &some);
      if (sched_setaffinity(0, sizeof some, &some) == 0) seen = UsableProcessorCount();
    }).join();
    EXPECT_EQ(seen, n);
  }
}
#endif

// Each case writes a tree that the format cannot hold (or a lowered limit that it
// exceeds): the calls fail with the reason and the destination folder stays as it was.
struct LimitCase {
  // Becomes part of the test's name, so it may hold just letters, digits and underscores.
  const char* name;
  // Receives a path that does not exist yet and has to create it.
  void (*makeTree)(const std::string& src);
  CabLimits limits;
  ECabError error;
};

// One file more than a 16-bit count can hold. Each stream is a temporary that closes at once, so
// open descriptors do not pile up.
void ManyEmptyFiles(const std::string& src) {
  fs::create_directories(src);
  for (int i = 0; i < 65536; ++i) std::ofstream(src + "/" + std::to_string(i));
}
// The limit applies to the stored path: "d\" and 254 letters make 256 bytes. The folder is needed
// because common file systems refuse a single name longer than 255 bytes.
void LongName(const std::string& src) {
  WriteTree(src, {{"d\\" + std::string(254, 'n'), "x"}});
}
// 65537 is two full blocks of 32768 and one byte more, which forces a third.
void ThreeBlocks(const std::string& src) {
  WriteTree(src, {{"a", TextBytes(65537, 1)}});
}
// Random bytes do not compress, so 4000 of them stay above a limit of 3000; text could shrink
// below it.
void Noise(const std::string& src) {
  WriteTree(src, {{"a", RandomBytes(4000, 1)}});
}
// Sixty stored blocks: a size limit of thirty is reached by a worker thread mid-run.
void ManyNoiseBlocks(const std::string& src) {
  WriteTree(src, {{"a", RandomBytes(60 * 32768, 3)}});
}
// The byte 0xFF never occurs in valid UTF-8, so the name has no counterpart in the stored
// encoding.
void NotText(const std::string& src) {
  WriteTree(src, {{"ok.txt", "x"}, {"bad\xFF.txt", "y"}});
}
// Cabinet entries describe files, so a tree of folders alone leaves nothing to store.
void Empty(const std::string& src) {
  fs::create_directories(src + "/only/folders");
}

// Lowers one limit and leaves the others at their defaults, so a case can fail for the intended
// reason alone.
CabLimits Blocks(std::size_t n) {
  CabLimits l;
  l.maxBlocks = n;
  return l;
}
CabLimits Size(std::uint64_t n) {
  CabLimits l;
  l.maxCabinetSize = n;
  return l;
}

class CabWriterLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(CabWriterLimits, AreRefusedWithoutLeavingAFile) {
  const auto& c = GetParam();
  TempDir dir;
  std::string src = dir.File("src"), out = dir.File("out");
  c.makeTree(src);
  fs::create_directories(out);
  // An older cabinet of the same name survives a refused one.
  std::ofstream(out + "/pkg.cab") << "old";
  auto r = PackFolder(out + "/pkg.cab", src, 0, c.limits);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, c.error);
  // The exact listing also rules out a temporary file beside the old cabinet.
  EXPECT_EQ(Listing(out), std::vector<std::string>{"pkg.cab"});
  EXPECT_EQ(ReadFileBytes(out + "/pkg.cab"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CabWriterLimits,
    testing::Values(LimitCase{"MoreThan65535Files", ManyEmptyFiles, {}, ECabError::kTooManyFiles},
                    LimitCase{"NameOver255Bytes", LongName, {}, ECabError::kNameTooLong},
                    LimitCase{"MoreDataBlocksThanAllowed", ThreeBlocks, Blocks(2),
                              ECabError::kFolderTooLarge},
                    LimitCase{"CabinetOverItsLargestSize", Noise, Size(3000), ECabError::kCabinetTooLarge},
                    LimitCase{"CabinetFullHalfwayThroughItsBlocks", ManyNoiseBlocks, Size(30 * 32768),
                              ECabError::kCabinetTooLarge},
                    LimitCase{"NameThatIsNotText", NotText, {}, ECabError::kNameNotEncodable},
                    LimitCase{"NoFilesAtAll", Empty, {}, ECabError::kNoFiles}),
    [](const testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.name); });

// The accepted side of both boundaries: 2 + 253 = 255 name bytes, and 1 + 65535 = 65536 bytes of
// data, exactly two blocks.
TEST(CabWriterLimits, NamesOf255BytesAndFoldersAtTheBlockLimitAreAccepted) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"d\\" + std::string(253, 'n'), "x"}, {"e", TextBytes(65535, 2)}});
  ASSERT_TRUE(PackFolder(dir.File("out.cab"), src, 0, Blocks(2)).ok);
  ExpectPeersAccept(dir.File("out.cab"), ReadTree(src));
}

TEST(CabWriterFailures, CallsOutOfOrderOrOnMissingPathsFail) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"a", "x"}});
  CCabWriter w;
  EXPECT_FALSE(w.AddFolder(src));
  EXPECT_EQ(w.LastError(), ECabError::kNotCreated);
  EXPECT_FALSE(w.Flush());
  EXPECT_FALSE(w.Create("out.cab", dir.File("no-such-folder")));
  EXPECT_EQ(w.LastError(), ECabError::kBadDestination);
  EXPECT_FALSE(w.Create("", dir.path().string()));

  // The same writer is used again: a failed Create must not block a later valid one.
  ASSERT_TRUE(w.Create("out.cab", dir.path().string()));
  EXPECT_FALSE(w.AddFolder(dir.File("missing")));
  EXPECT_EQ(w.LastError(), ECabError::kCannotEnumerate);
  // Release gives up the cabinet begun by Create, so the Flush after it has nothing to write and
  // fails.
  w.Release();
  EXPECT_FALSE(w.Flush());
  EXPECT_FALSE(fs::exists(dir.File("out.cab")));
}

TEST(CabWriterFailures, AFolderLinkedBackIntoItsTreeIsRefused) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"sub\\a", "x"}});
  // Following this link would lead through sub/loop/sub/loop without end.
  fs::create_directory_symlink(src, src + "/sub/loop");
  auto r = PackFolder(dir.File("out.cab"), src);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, ECabError::kCannotEnumerate);
  EXPECT_FALSE(fs::exists(dir.File("out.cab")));
}

TEST(CabWriterFailures, AnUnreadableFileFailsAddFolder) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"a", "x"}, {"b", "secret"}});
  fs::permissions(src + "/b", fs::perms::none);
  // A superuser can read the file whatever its mode, so the failure cannot be provoked there.
  if (std::ifstream(src + "/b").is_open()) GTEST_SKIP() << "running with rights that read any file";
  CCabWriter w;
  ASSERT_TRUE(w.Create("out.cab", dir.path().string()));
  EXPECT_FALSE(w.AddFolder(src));
  EXPECT_EQ(w.LastError(), ECabError::kCannotReadFile);
  EXPECT_EQ(w.FileCount(), 1u);  // the file before it stays collected
}

// File sizes take part in the layout collected by AddFolder, so a file that is one byte longer or
// shorter at Flush no longer fits it.
TEST(CabWriterFailures, AFileChangedBeforeFlushFailsWithoutWritingTheCabinet) {
  for (bool grow : {true, false}) {
    SCOPED_TRACE(grow ? "grown" : "shrunk");
    TempDir dir;
    std::string src = dir.File("src");
    WriteTree(src, {{"a", TextBytes(100000, 1)}, {"b", "tail"}});
    CCabWriter w;
    ASSERT_TRUE(w.Create("out.cab", dir.path().string()));
    ASSERT_TRUE(w.AddFolder(src));
    // The temporary stream closes at the end of this statement, so the new content is on disk
    // before Flush reads it.
    std::ofstream(src + "/a", std::ios::binary) << TextBytes(grow ? 100001 : 99999, 1);
    EXPECT_FALSE(w.Flush());
    EXPECT_EQ(w.LastError(), ECabError::kFileChanged);
    EXPECT_EQ(Listing(dir.path().string()), std::vector<std::string>{"src"});
  }
}

TEST(CabWriterFailures, ReplacesAnExistingCabinetOnSuccess) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"a", "new"}});
  std::ofstream(dir.File("out.cab")) << "old";
  ASSERT_TRUE(PackFolder(dir.File("out.cab"), src).ok);
  auto cab = ParseFile(dir.File("out.cab"));
  ASSERT_TRUE(cab);
  EXPECT_EQ(ContentsOf(*cab), (std::map<std::string, std::string>{{"a", "new"}}));
  EXPECT_EQ(Listing(dir.path().string()), (std::vector<std::string>{"out.cab", "src"}));
}

#ifndef _WIN32
TEST(CabWriterFailures, ACabinetReachedThroughALinkIsReplacedWhereItLivesAndKeepsItsMode) {
  TempDir dir;
  std::string src = dir.File("src");
  WriteTree(src, {{"a", "new"}});
  fs::create_directory(dir.File("store"));
  std::ofstream(dir.File("store/real.cab")) << "old";
  // A narrow mode, unlike what a newly created file usually gets, so losing it would be noticed.
  fs::permissions(dir.File("store/real.cab"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(dir.File("store/real.cab"), dir.File("out.cab"));
  ASSERT_TRUE(PackFolder(dir.File("out.cab"), src).ok);
  // Renaming a finished file over the link itself would turn it into a plain file and leave the
  // real cabinet old.
  EXPECT_TRUE(fs::is_symlink(dir.File("out.cab")));
  auto cab = ParseFile(dir.File("store/real.cab"));
  ASSERT_TRUE(cab);
  EXPECT_EQ(ContentsOf(*cab), (std::map<std::string, std::string>{{"a", "new"}}));
  EXPECT_EQ(fs::status(dir.File("store/real.cab")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Listing(dir.File("store")), std::vector<std::string>{"real.cab"});
}
#endif

// Stopped halfway through its blocks, on one thread or many, the writer leaves the older
// cabinet of that name as it was and no temporary file.
TEST(CabWriterCancel, AStopHalfwayLeavesTheOldCabinet) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    TempDir dir;
    const std::string src = dir.File("src"), out = dir.File("out");
    ManyNoiseBlocks(src);
    fs::create_directories(out);
    std::ofstream(out + "/pkg.cab") << "old";
    // Atomic because worker threads may ask at the same time.
    std::atomic<int> asked{0};
    CCabWriter writer;
    writer.SetThreadCount(threads);
    // Answers no 20 times and yes from the 21st call on.
    writer.SetCancelCheck([&asked] { return ++asked > 20; });
    ASSERT_TRUE(writer.Create("pkg.cab", out));
    ASSERT_TRUE(writer.AddFolder(src));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.LastError(), ECabError::kCancelled);
    EXPECT_GT(asked.load(), 20);
    // The tree makes 60 blocks, so staying below 60 shows that the work ended early instead of
    // running through and failing afterwards.
    EXPECT_LT(asked.load(), 60);
    EXPECT_EQ(Listing(out), std::vector<std::string>{"pkg.cab"});
    EXPECT_EQ(ReadFileBytes(out + "/pkg.cab"), "old");
  }
}

}  // namespace
}  // namespace pelio::test
