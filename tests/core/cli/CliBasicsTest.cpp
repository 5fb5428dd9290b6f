/*
 * Runs the tool without a real command: --version and --help succeed, while an empty command line
 * and an unknown word exit with 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "env/Version.h"
#include "support/Shell.h"

namespace {

using pelio::test::RunCli;

TEST(CliBasics, VersionHelpAndBadUsage) {
  auto v = RunCli("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.output, "pelioscene-cli " + pelio::GetVersionText() + "\n");

  auto h = RunCli("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.output.find("pelioscene-cli generate PROJECT.psn"), std::string::npos);

  EXPECT_EQ(RunCli("").status, 2);
  EXPECT_EQ(RunCli("frobnicate").status, 2);
}

}  // namespace
