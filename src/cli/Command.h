#pragma once
// Each command of pelioscene-cli lives in its own source file and registers itself here,
// with its usage line and the meaning of each option. The driver answers --help and bad
// usage for every command from these, and parses the command lines through one parser.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "res/Text.h"

namespace pelio::cli {

// Exit status for a command line that does not fit the command; the driver then prints
// the command's usage on standard error.
constexpr int kBadUsage = 2;

// Runs a command with the arguments after its name (without --help and --quiet); returns
// the exit status (0 success, 1 failure with its message printed, kBadUsage).
using CommandFn = int (*)(const std::vector<std::string>& args);

struct CommandHelp {
  const str::Text* usage = nullptr;       // one line
  std::vector<const str::Text*> options;  // blocks of "  --option  meaning" lines
};

struct Command {
  CommandFn fn = nullptr;
  CommandHelp help;
};

struct CommandRegistrar {
  CommandRegistrar(const char* name, CommandFn fn, CommandHelp help);
};

const Command* FindCommand(const std::string& name);

// The usage line, then every option with its meaning, --quiet and --help last.
std::string HelpText(const CommandHelp& help);

// "error: message" on standard error; returns 1.
int PrintError(const std::string& message);

// A word that starts with "-" is an option wherever it stands, never a file name.
bool IsOptionWord(std::string_view word);

// A command line split into its words and options.
struct CommandLine {
  std::vector<std::string> words;
  std::set<std::string> flags;
  std::map<std::string, std::string> values;

  bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
  const std::string* Value(const std::string& option) const;
};

// None when an option is not one of flags or valued, a valued option has no value, or
// the count of words is not wordCount. A valued option takes the next argument whatever
// it is ("--action -1").
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::initializer_list<std::string_view> flags,
                                            std::initializer_list<std::string_view> valued, size_t wordCount);

}  // namespace pelio::cli
