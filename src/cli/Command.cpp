/*
 * Keeps the table of commands by name and splits their command lines. Registrars fill the table
 * while the program's static objects are set up, and FindCommand reads it afterwards. A command
 * then passes its arguments to ParseCommandLine with the options it knows, and an empty result
 * becomes its bad-usage status.
 */
#include "Command.h"

#include <algorithm>
#include <cstdio>

#include "res/Strings.h"

namespace pelio::cli {

namespace {
// A function-local static is built on first use, so a registrar in another source file finds it
// ready whatever the order of static initialization.
std::map<std::string, Command>& Table() {
  static std::map<std::string, Command> t;
  return t;
}

bool Contains(std::initializer_list<std::string_view> list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}
}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, CommandFn fn, CommandHelp help) {
  // A name registered twice keeps the later command.
  Table()[name] = Command{fn, std::move(help)};
}

const Command* FindCommand(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::string HelpText(const CommandHelp& help) {
  std::string text = help.usage ? std::string(help.usage->View()) + "\n" : std::string();
  text += "\n";
  for (const str::Text* block : help.options) text += std::string(block->View()) + "\n";
  text += std::string(str::CliHelpCommon) + "\n";
  return text;
}

int PrintError(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return 1;
}

bool IsOptionWord(std::string_view word) {
  // A lone "-" is a plain word.
  return word.size() > 1 && word.front() == '-';
}

const std::string* CommandLine::Value(const std::string& option) const {
  auto it = values.find(option);
  return it == values.end() ? nullptr : &it->second;
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::initializer_list<std::string_view> flags,
                                            std::initializer_list<std::string_view> valued,
                                            size_t wordCount) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (Contains(flags, a)) {
      line.flags.insert(a);
    } else if (Contains(valued, a)) {
      if (i + 1 >= args.size()) return std::nullopt;
      // Takes the value unseen, even an empty one, and steps past it; a repeated option keeps its
      // last value.
      line.values[a] = args[++i];
    } else if (IsOptionWord(a) || a.empty()) {
      return std::nullopt;
    } else {
      line.words.push_back(a);
    }
  }
  if (line.words.size() != wordCount) return std::nullopt;
  return line;
}

}  // namespace pelio::cli
