// pelioscene-cli: the headless driver over the core library.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CliPrompt.h"
#include "Command.h"
#include "env/AppSettings.h"
#include "env/Language.h"
#include "env/StringUtil.h"
#include "env/Version.h"
#include "res/Strings.h"

namespace {

// Writes by length, since a string_view need not end in a NUL.
void PrintUsage(std::FILE* out) {
  const std::string_view usage = pelio::str::CliUsage;
  std::fwrite(usage.data(), 1, usage.size(), out);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything is printed, so that usage, help and error texts come out in the chosen
  // language.
  pelio::SelectLanguage(pelio::CAppSettings::PeekLanguage());
  // --quiet may also stand before the command.
  int first = 1;
  // Leaves first at the command: for "--quiet --quiet generate x" it stops at 3, and the arguments
  // start at 4.
  for (; first < argc && std::string_view(argv[first]) == "--quiet"; ++first)
    pelio::cli::CCliPrompt::SetQuiet(true);
  if (first == argc) {
    PrintUsage(stderr);
    return 2;
  }
  std::string cmd = argv[first];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    PrintUsage(stdout);
    return 0;
  }
  if (cmd == "--version") {
    std::printf("pelioscene-cli %s\n", pelio::GetVersionText().c_str());
    return 0;
  }
  if (const pelio::cli::Command* command = pelio::cli::FindCommand(cmd)) {
    // --help and --quiet mean the same to every command, wherever they stand.
    std::vector<std::string> args;
    bool help = false;
    for (int i = first + 1; i < argc; ++i) {
      const std::string_view a = argv[i];
      if (a == "--help" || a == "-h")
        help = true;
      else if (a == "--quiet")
        pelio::cli::CCliPrompt::SetQuiet(true);
      else
        args.emplace_back(a);
    }
    // Help wins over whatever else was given: the command does not run, and the status is 0 even
    // if its other arguments are wrong.
    if (help) {
      const std::string text = pelio::cli::HelpText(command->help);
      std::fwrite(text.data(), 1, text.size(), stdout);
      return 0;
    }
    const int status = command->fn(args);
    // The usage line follows only a kBadUsage status, and only when the command has one; the
    // status itself goes back to the shell unchanged.
    if (status == pelio::cli::kBadUsage && command->help.usage)
      std::fprintf(stderr, "%s\n", std::string(command->help.usage->View()).c_str());
    return status;
  }
  // An unknown command ends like a missing one, usage on stderr and status 2, but is named first.
  const std::string unknown = pelio::FillIn(pelio::str::CliUnknownCommand, cmd);
  std::fwrite(unknown.data(), 1, unknown.size(), stderr);
  PrintUsage(stderr);
  return 2;
}
