// pelioscene-cli: the headless driver over the core library.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "env/AppSettings.h"
#include "env/Language.h"
#include "env/StringUtil.h"
#include "env/Version.h"
#include "res/Strings.h"

namespace {

void PrintUsage(std::FILE* out) {
  const std::string_view usage = pelio::str::CliUsage;
  std::fwrite(usage.data(), 1, usage.size(), out);
}

}  // namespace

int main(int argc, char** argv) {
  pelio::SelectLanguage(pelio::CAppSettings::PeekLanguage());
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    PrintUsage(stdout);
    return 0;
  }
  if (cmd == "--version") {
    std::printf("pelioscene-cli %s\n", pelio::GetVersionText().c_str());
    return 0;
  }
  if (auto fn = pelio::cli::FindCommand(cmd)) return fn(std::vector<std::string>(argv + 2, argv + argc));
  const std::string unknown = pelio::FillIn(pelio::str::CliUnknownCommand, cmd);
  std::fwrite(unknown.data(), 1, unknown.size(), stderr);
  PrintUsage(stderr);
  return 2;
}
