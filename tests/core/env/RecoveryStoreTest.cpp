// Recovery copies: written only into the state folder, kept when an editor ends without
// cleaning up, offered only when their editor is gone, adopted, discarded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/env/ScopedEnv.h"
#include "env/RecoveryStore.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;

std::size_t FileCount(const std::string& folder) {
  std::error_code ec;
  std::size_t n = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

TEST(RecoveryStore, LivesInTheStateFolder) {
  test::TempDir dir;
  test::ScopedEnv state("XDG_STATE_HOME", dir.path().string());
  EXPECT_EQ(CRecoveryStore::DefaultFolder(), dir.File("PelioScene/recovery"));
  test::ScopedEnv relative("XDG_STATE_HOME", std::string("relative/state"));
  test::ScopedEnv home("HOME", dir.path().string());
  EXPECT_EQ(CRecoveryStore::DefaultFolder(), dir.File(".local/state/PelioScene/recovery"));
}

TEST(RecoveryStore, ARunningEditorsCopyIsNotOfferedAndAGoneOnesIs) {
  test::TempDir dir;
  const std::string folder = dir.File("recovery");
  const std::string path = dir.File("我的\n场景.psn");
  {
    CRecoveryStore running(folder);
    ASSERT_TRUE(running.Write("first", path, "我的"));
    ASSERT_TRUE(running.Write("second", path, "我的"));
    // Another editor sees the lock held.
    EXPECT_TRUE(CRecoveryStore(folder).FindStale().empty());
    // Its own copy is never offered to itself either.
    EXPECT_TRUE(running.FindStale().empty());
  }
  // The store went away without Discard, as a killed editor does.
  CRecoveryStore next(folder);
  auto stale = next.FindStale();
  ASSERT_EQ(stale.size(), 1u);
  EXPECT_EQ(test::ReadFileBytes(stale[0].copyPath), "second");
  EXPECT_EQ(stale[0].projectPath, path);
  EXPECT_EQ(stale[0].title, "我的");
  EXPECT_TRUE(next.Delete(stale[0]));
  EXPECT_TRUE(next.FindStale().empty());
  EXPECT_EQ(FileCount(folder), 0u);
}

TEST(RecoveryStore, AnAdoptedCopyStaysUntilDiscarded) {
  test::TempDir dir;
  const std::string folder = dir.File("recovery");
  { CRecoveryStore(folder).Write("work", "", "新场景"); }
  CRecoveryStore next(folder);
  auto stale = next.FindStale();
  ASSERT_EQ(stale.size(), 1u);
  ASSERT_TRUE(next.Adopt(stale[0]));
  EXPECT_TRUE(next.HasCopy());
  // Now held by a running editor: offered to nobody.
  EXPECT_TRUE(CRecoveryStore(folder).FindStale().empty());
  next.Discard();
  EXPECT_EQ(FileCount(folder), 0u);
}

TEST(RecoveryStore, NothingIsWrittenWithoutAFolder) {
  CRecoveryStore nowhere{std::string()};
  EXPECT_FALSE(nowhere.Write("x", "", "t"));
  EXPECT_TRUE(nowhere.FindStale().empty());
}

}  // namespace
}  // namespace pelio
