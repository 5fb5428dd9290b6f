// resave PROJECT.psn OUTPUT.psn: reads the project and writes it again with the project
// writer.
#include <cstdio>
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "document/PelioSceneDoc.h"
#include "res/Strings.h"

namespace {

int CmdResave(const std::vector<std::string>& args) {
  std::vector<std::string> plain;
  bool skipBad = false;
  bool badOption = false;
  for (const std::string& a : args) {
    if (a == "--skip-bad")
      skipBad = true;
    else if (a.rfind("--", 0) == 0)
      badOption = true;
    else
      plain.push_back(a);
  }
  if (badOption || plain.size() != 2 || plain[0].empty() || plain[1].empty()) {
    std::fprintf(stderr, "%s\n", std::string(pelio::str::CliResaveUsage).c_str());
    return 2;
  }
  pelio::cli::CCliPrompt prompt;
  if (skipBad) pelio::cli::AllowSkippingBadEntries(prompt);
  pelio::CPelioSceneDoc doc;
  if (!pelio::cli::OpenProjectForCli(doc, plain[0], prompt)) return 1;
  return pelio::cli::SaveProjectForCli(doc, plain[1], prompt) ? 0 : 1;
}

pelio::cli::CommandRegistrar reg("resave", &CmdResave);

}  // namespace
