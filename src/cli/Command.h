#pragma once
// Each command of pelioscene-cli lives in its own source file and registers itself here.
#include <string>
#include <vector>

namespace pelio::cli {

// Runs a command with the arguments after its name; returns the exit status
// (0 success, 1 failure with its message printed, 2 bad usage).
using CommandFn = int (*)(const std::vector<std::string>& args);

struct CommandRegistrar {
  CommandRegistrar(const char* name, CommandFn fn);
};

CommandFn FindCommand(const std::string& name);

}  // namespace pelio::cli
