// new OUTPUT.psn: what the editor's New followed by Save does: the built-in template
// read into a new project and saved to OUTPUT.
#include <cstdio>
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "document/PelioSceneDoc.h"
#include "res/Strings.h"

namespace {

int CmdNew(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0].rfind("--", 0) == 0) {
    std::fprintf(stderr, "%s\n", std::string(pelio::str::CliNewUsage).c_str());
    return 2;
  }
  pelio::cli::CCliPrompt prompt;
  pelio::CPelioSceneDoc doc;
  doc.SetUserPrompt(&prompt);
  if (!doc.NewProject()) return 1;
  return pelio::cli::SaveProjectForCli(doc, args[0], prompt) ? 0 : 1;
}

pelio::cli::CommandRegistrar reg("new", &CmdNew);

}  // namespace
