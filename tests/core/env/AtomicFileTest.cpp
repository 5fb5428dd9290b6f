// The atomic file: nothing of the target changes until Commit, and a failed or abandoned
// replacement leaves no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "env/AtomicFile.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

TEST(AtomicFile, TheTargetChangesOnlyOnCommit) {
  TempDir dir;
  std::string path = dir.Write("f.txt", "old");
  CAtomicFile file;
  ASSERT_TRUE(file.Open(path));
  ASSERT_TRUE(file.Write("new!", 4));
  EXPECT_EQ(ReadFileBytes(path), "old");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadFileBytes(path), "new!");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"f.txt"});
}

TEST(AtomicFile, AbandonedOrDiscardedItLeavesTheTargetAndNoTemporaryFile) {
  TempDir dir;
  std::string path = dir.Write("f.txt", "old");
  {
    CAtomicFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Write("half", 4));
  }
  CAtomicFile file;
  ASSERT_TRUE(file.Open(dir.File("new.txt")));
  file.Discard();
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"f.txt"});
}

TEST(AtomicFile, LargeWritesAndALatePatchOfTheStartComeOutInOrder) {
  TempDir dir;
  std::string path = dir.File("sub/big.bin");
  std::string expected;
  CAtomicFile file;
  ASSERT_TRUE(file.Open(path));  // the missing folder is made
  ASSERT_TRUE(file.Write("HEADxxxx", 8));
  expected = "HEAD1234";
  // Pieces below, at and far above the gathering buffer.
  for (std::size_t size : {std::size_t(3), std::size_t(65536), std::size_t(200000), std::size_t(1)}) {
    std::string piece(size, static_cast<char>('a' + size % 26));
    ASSERT_TRUE(file.Write(piece.data(), piece.size()));
    expected += piece;
  }
  ASSERT_TRUE(file.WriteAt(4, "1234", 4));
  ASSERT_TRUE(file.Write("end", 3));
  expected += "end";
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(AtomicFile, AFolderIsNeverReplacedAndNoTemporaryFileIsLeft) {
  TempDir dir;
  fs::create_directories(dir.path() / "folder" / "inner");
  CAtomicFile file;
  // Refused at once: only a regular file (or a link to one) is ever replaced.
  EXPECT_FALSE(file.Open(dir.File("folder")));
  EXPECT_FALSE(file.Write("x", 1));
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder" / "inner"));
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"folder"});
}

TEST(AtomicFile, EmptyPathIsRefused) {
  CAtomicFile file;
  EXPECT_FALSE(file.Open(""));
  EXPECT_FALSE(file.Write("x", 1));
}

}  // namespace
}  // namespace pelio
