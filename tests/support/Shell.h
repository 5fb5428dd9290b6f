#pragma once
// Running real programs from tests: the extractors, xmllint and our own CLI.
#include <string>

namespace pelio::test {

struct CommandResult {
  int status = -1;     // exit status; -1 when the command could not run or was killed
  std::string output;  // stdout and stderr together
};

// Runs a command line through the shell.
CommandResult RunCommand(const std::string& commandLine);

// The path quoted for the shell.
std::string Quote(const std::string& path);

#ifdef PELIO_CLI_PATH
// pelioscene-cli with the given (already quoted) arguments.
inline CommandResult RunCli(const std::string& args) {
  return RunCommand(Quote(PELIO_CLI_PATH) + " " + args);
}
#endif

}  // namespace pelio::test
