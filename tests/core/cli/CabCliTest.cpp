#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using pelio::test::ReadFileBytes;
using pelio::test::TempDir;

struct Run {
  int status;
  std::string out;
};

Run Shell(const std::string& cmd) {
  Run r{-1, {}};
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string Q(const std::string& s) {
  return "'" + s + "'";
}

Run Cab(const std::string& args) {
  return Shell(std::string("\"") + PELIO_CLI_PATH + "\" cab " + args);
}

TEST(CabCli, PacksAFolderTreeUnderRelativeNames) {
  TempDir dir;
  dir.Write("scene/Config.pvs", "<scene/>\r\n");
  dir.Write("scene/media/E000001.jpg", std::string(50000, 'j'));
  dir.Write("scene/media/empty.wav", "");
  auto r = Cab(Q(dir.File("pkg.cab")) + " " + Q(dir.File("scene")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");

  auto test = Shell("cabextract -t " + Q(dir.File("pkg.cab")));
  EXPECT_EQ(test.status, 0) << test.out;
  auto list = Shell("gcab -t " + Q(dir.File("pkg.cab")));
  EXPECT_EQ(list.out, "Config.pvs\nmedia\\E000001.jpg\nmedia\\empty.wav\n");
  auto x = Shell("cabextract -q -d " + Q(dir.File("x")) + " " + Q(dir.File("pkg.cab")));
  EXPECT_EQ(x.status, 0) << x.out;
  EXPECT_EQ(ReadFileBytes(dir.File("x/media/E000001.jpg")), std::string(50000, 'j'));
  EXPECT_TRUE(fs::exists(dir.File("x/media/empty.wav")));
}

TEST(CabCli, FailuresSayWhyAndLeaveNoCabinet) {
  TempDir dir;
  fs::create_directories(dir.File("empty/sub"));
  struct Case {
    std::string folder;
  } cases[] = {{dir.File("empty")}, {dir.File("missing")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    auto r = Cab(Q(dir.File("pkg.cab")) + " " + Q(c.folder));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("error: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(c.folder), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir.File("pkg.cab")));
  }
}

TEST(CabCli, BadUsageExitsWithTwo) {
  TempDir dir;
  dir.Write("scene/a", "x");
  for (const std::string& args : {std::string(""), Q(dir.File("pkg.cab")),
                                  Q(dir.File("pkg.cab")) + " " + Q(dir.File("scene")) + " extra",
                                  "--frobnicate " + Q(dir.File("scene"))}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Cab(args).status, 2);
  }
  EXPECT_FALSE(fs::exists(dir.File("pkg.cab")));
}

}  // namespace
