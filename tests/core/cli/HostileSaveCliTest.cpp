// Saving and cabinet writing onto what a hostile or unlucky user puts there: devices,
// FIFOs, links, read-only files, files of other owners, names near the platform's limit,
// the folder being archived. Only regular files are replaced (through a link to one),
// read-only files are left alone, mode and owner are kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "res/Strings.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::TempDir;

// Runs the resave and cab commands as a child process against awkward output targets, then checks
// the exit status and what is left on disk. Each entry of Cases prepares a fresh temporary folder
// and returns the argument string. The single test at the end runs that string under a time limit
// and hands the same folder to the entry's check. Resave stores kProject as the input, so in those
// cases the output target is the only thing out of the ordinary.
const char* kProject =
    "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"S\">\r\n<Designer Width=\"310\" "
    "Height=\"230\"/>\r\n"
    "<ElementsLibrary/>\r\n<Background/>\r\n<ActionList/>\r\n</Scene>\r\n";

struct SaveCase {
  const char* what;
  // Prepares dir and returns the CLI's arguments; empty to skip (the system refused the set-up).
  std::function<std::string(const TempDir&)> setUp;
  // Expected exit status: 0 where the target is written, 1 where it is refused and must be left as
  // it was.
  int status;
  // Checks what is on disk afterwards.
  std::function<void(const TempDir&)> check;
};

// Uses lstat so that a link is reported as a link and not as its target. If the call fails, the
// zeroed struct comes back, and its mode matches no file type, so the caller's type check fails
// too.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Writes in.psn into the folder as a side effect, so the input exists by the time the returned
// arguments are run.
std::string Resave(const TempDir& d, const std::string& out) {
  return "resave " + Quote(d.Write("in.psn", kProject)) + " " + Quote(out);
}

std::string Cab(const std::string& out, const std::string& folder) {
  return "cab " + Quote(out) + " " + Quote(folder);
}

const std::vector<SaveCase>& Cases() {
  static const std::vector<SaveCase> cases = {
      {"a character device",
       [](const TempDir& d) {
         // The null device's numbers, made in the test's own folder.
         if (mknod(d.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string();
         return Resave(d, d.File("null"));
       },
       1, [](const TempDir& d) { EXPECT_TRUE(S_ISCHR(StatOf(d.File("null")).st_mode)); }},
      {"a FIFO",
       [](const TempDir& d) {
         // Opening a FIFO for writing blocks until a reader appears, and there is none here. A
         // save that simply opened the target would hang until the time limit in the test ends it.
         mkfifo(d.File("fifo").c_str(), 0600);
         return Resave(d, d.File("fifo"));
       },
       1, [](const TempDir& d) { EXPECT_TRUE(S_ISFIFO(StatOf(d.File("fifo")).st_mode)); }},
      {"a link to nothing",
       [](const TempDir& d) {
         // The folder sub is never created, so the link dangles. The check wants the link kept and
         // sub still absent, which rules out creating the missing target.
         fs::create_symlink(d.File("sub/elsewhere.psn"), d.File("dangling.psn"));
         return Resave(d, d.File("dangling.psn"));
       },
       1,
       [](const TempDir& d) {
         EXPECT_TRUE(S_ISLNK(StatOf(d.File("dangling.psn")).st_mode));
         EXPECT_FALSE(fs::exists(d.File("sub")));
       }},
      {"a link to a project, written through",
       [](const TempDir& d) {
         d.Write("real.psn", "old");
         fs::create_symlink(d.File("real.psn"), d.File("link.psn"));
         return Resave(d, d.File("link.psn"));
       },
       0,
       [](const TempDir& d) {
         EXPECT_TRUE(S_ISLNK(StatOf(d.File("link.psn")).st_mode));
         // rfind with position 0 can only match at the very start, so the result 0 means that the
         // file begins with the XML declaration and "old" is gone.
         EXPECT_EQ(test::ReadFileBytes(d.File("real.psn")).rfind("<?xml", 0), 0u);
       }},
      {"a read-only file",
       [](const TempDir& d) {
         d.Write("ro.psn", "keep me");
         // Mode bits do not stop root, and replacing a file by renaming needs rights on the folder
         // only. The refusal therefore cannot be left to the system.
         chmod(d.File("ro.psn").c_str(), 0444);
         return Resave(d, d.File("ro.psn"));
       },
       1, [](const TempDir& d) { EXPECT_EQ(test::ReadFileBytes(d.File("ro.psn")), "keep me"); }},
      {"another user's file: owner, group and mode kept",
       [](const TempDir& d) {
         d.Write("theirs.psn", "old");
         chmod(d.File("theirs.psn").c_str(), 0640);
         // Only root can hand a file to another user; others keep their own and see the mode kept.
         if (geteuid() == 0 && chown(d.File("theirs.psn").c_str(), 1000, 1000) != 0) return std::string();
         return Resave(d, d.File("theirs.psn"));
       },
       0,
       [](const TempDir& d) {
         const struct stat st = StatOf(d.File("theirs.psn"));
         // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
         EXPECT_EQ(st.st_mode & 07777, 0640u);
         if (geteuid() == 0) {
           EXPECT_EQ(st.st_uid, 1000u);
           EXPECT_EQ(st.st_gid, 1000u);
         }
         EXPECT_EQ(test::ReadFileBytes(d.File("theirs.psn")).rfind("<?xml", 0), 0u);
       }},
      {"a file name of 250 bytes",
       [](const TempDir& d) { return Resave(d, d.File(std::string(246, 'n') + ".psn")); }, 0,
       [](const TempDir& d) { EXPECT_TRUE(fs::is_regular_file(d.File(std::string(246, 'n') + ".psn"))); }},
      {"a cabinet of 250 bytes' name",
       [](const TempDir& d) {
         d.Write("f/a.txt", "a");
         // 246 letters and the 4 of ".cab" make 250 bytes. Linux file systems commonly allow 255
         // per name, so a temporary name made by appending more than 5 bytes would not fit.
         return Cab(d.File(std::string(246, 'c') + ".cab"), d.File("f"));
       },
       0, [](const TempDir& d) { EXPECT_TRUE(fs::is_regular_file(d.File(std::string(246, 'c') + ".cab"))); }},
      {"a cabinet that is a link, written through",
       [](const TempDir& d) {
         d.Write("f/a.txt", "a");
         d.Write("real.cab", "old");
         fs::create_symlink(d.File("real.cab"), d.File("link.cab"));
         return Cab(d.File("link.cab"), d.File("f"));
       },
       0,
       [](const TempDir& d) {
         EXPECT_TRUE(S_ISLNK(StatOf(d.File("link.cab")).st_mode));
         // Names the link's target directly: cabextract can only pass it if the old text was
         // replaced by a real cabinet.
         EXPECT_EQ(test::RunCommand("cabextract -q -t " + Quote(d.File("real.cab"))).status, 0);
       }},
      {"a cabinet written into the folder it archives, twice",
       [](const TempDir& d) {
         d.Write("f/a.txt", "a");
         // The first run leaves out.cab inside the folder, so the run under test meets an earlier
         // cabinet among the files it archives.
         EXPECT_EQ(test::RunCli(Cab(d.File("f/out.cab"), d.File("f"))).status, 0);
         return Cab(d.File("f/out.cab"), d.File("f"));
       },
       0,
       [](const TempDir& d) {
         const std::string listing =
             test::RunCommand("cabextract -q -l " + Quote(d.File("f/out.cab"))).output;
         EXPECT_NE(listing.find("a.txt"), std::string::npos) << listing;
         EXPECT_EQ(listing.find("out.cab"), std::string::npos) << listing;
       }},
  };
  return cases;
}

TEST(HostileSaveCli, OnlyRegularFilesAreReplacedAndTheirModeAndOwnerKept) {
  for (const SaveCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string args = c.setUp(dir);
    if (args.empty()) continue;
    // When the 20 seconds run out, timeout exits with 124, which matches no expected status, so a
    // hang shows up as a failed case.
    auto r = test::RunCommand("timeout 20 " + Quote(PELIO_CLI_PATH) + " " + args);
    EXPECT_EQ(r.status, c.status) << r.output;
    c.check(dir);
    // Nothing of ours is left beside the target.
    for (const auto& e : fs::directory_iterator(dir.path()))
      EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  }
}

}  // namespace
}  // namespace pelio
