// pack PROJECT.psn OUTPUT: the editor's Pack command with OUTPUT as the file chooser's
// answer (.cip in any letter case adds Setup.ini; any other extension gives a plain
// cabinet).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "document/PelioSceneDoc.h"
#include "generation/ScenePackager.h"
#include "res/Strings.h"

namespace {

int Usage() {
  std::fprintf(stderr, "%s\n", std::string(pelio::str::CliPackUsage).c_str());
  return 2;
}

int CmdPack(const std::vector<std::string>& args) {
  std::vector<std::string> plain;
  bool skipBad = false;
  for (const std::string& a : args) {
    if (a == "--skip-bad")
      skipBad = true;
    else if (a.rfind("--", 0) == 0)
      return Usage();
    else
      plain.push_back(a);
  }
  if (plain.size() != 2 || plain[0].empty() || plain[1].empty()) return Usage();

  pelio::cli::CCliPrompt prompt;
  if (skipBad) pelio::cli::AllowSkippingBadEntries(prompt);
  prompt.SetSaveFile(plain[1]);
  pelio::CPelioSceneDoc doc;
  if (!pelio::cli::OpenProjectForCli(doc, plain[0], prompt)) return 1;
  return pelio::PackScene(doc, prompt) ? 0 : 1;
}

pelio::cli::CommandRegistrar reg("pack", &CmdPack);

}  // namespace
