#pragma once
// Running real programs from tests: the extractors, xmllint and our own CLI.
#include <string>

#include "res/Text.h"

namespace pelio::test {

struct CommandResult {
  int status = -1;     // exit status; -1 when the command could not run or was killed
  std::string output;  // stdout and stderr together
};

// Runs a command line through the shell.
CommandResult RunCommand(const std::string& commandLine);

// The path quoted for the shell.
std::string Quote(const std::string& path);

// Shell assignments that make a program of ours speak the language: the locale variable
// that decides first, and no settings file of the user's own unless the test named one.
std::string PinLanguage(Language language);

#ifdef PELIO_CLI_PATH
// pelioscene-cli with the given (already quoted) arguments, in Chinese unless the test
// asks for English.
inline CommandResult RunCli(const std::string& args, Language language = Language::Chinese) {
  return RunCommand(PinLanguage(language) + Quote(PELIO_CLI_PATH) + " " + args);
}
#endif

}  // namespace pelio::test
