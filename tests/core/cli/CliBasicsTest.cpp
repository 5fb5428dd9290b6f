#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "env/Version.h"

namespace {

struct Run {
  int status;
  std::string out;
};

Run RunCli(const std::string& args) {
  std::string cmd = std::string("\"") + PELIO_CLI_PATH + "\" " + args + " 2>&1";
  Run r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(CliBasics, VersionHelpAndBadUsage) {
  auto v = RunCli("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "pelioscene-cli " + pelio::GetVersionText() + "\n");

  auto h = RunCli("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("pelioscene-cli generate PROJECT.psn"), std::string::npos);

  EXPECT_EQ(RunCli("").status, 2);
  EXPECT_EQ(RunCli("frobnicate").status, 2);
}

}  // namespace
