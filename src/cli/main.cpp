// pelioscene-cli: the headless driver over the core library.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Command.h"
#include "env/Version.h"

namespace {

const char kUsage[] =
    "Usage:\n"
    "  pelioscene-cli new OUTPUT.psn\n"
    "  pelioscene-cli info PROJECT.psn [--json]\n"
    "  pelioscene-cli check PROJECT.psn [--json]\n"
    "  pelioscene-cli resave PROJECT.psn OUTPUT.psn\n"
    "  pelioscene-cli generate PROJECT.psn [--root DIR] [--existing fail|replace|rename=NAME] [--save]\n"
    "  pelioscene-cli pack PROJECT.psn OUTPUT\n"
    "  pelioscene-cli cab OUTPUT.cab FOLDER\n"
    "  pelioscene-cli play PROJECT.psn|SCENE-FOLDER --action N [--window WxH] [--ticks K]\n"
    "  pelioscene-cli render PROJECT.psn|SCENE-FOLDER --action N [--window WxH] [--ticks K]\n"
    "                 --out FILE.gif|FOLDER/\n"
    "  pelioscene-cli --help | --version\n"
    "\n"
    "Commands that read a project also take --skip-bad: answer Yes to the reader's\n"
    "questions about bad library entries (skip them) instead of failing.\n"
    "\n"
    "Messages go to standard error prefixed by their kind (error:, info:, question:, note:).\n"
    "Exit status: 0 success, 1 failure (its message was printed), 2 bad usage.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cmd == "--version") {
    std::printf("pelioscene-cli %s\n", pelio::GetVersionText().c_str());
    return 0;
  }
  if (auto fn = pelio::cli::FindCommand(cmd)) return fn(std::vector<std::string>(argv + 2, argv + argc));
  std::fprintf(stderr, "pelioscene-cli: unknown command '%s'\n\n%s", cmd.c_str(), kUsage);
  return 2;
}
