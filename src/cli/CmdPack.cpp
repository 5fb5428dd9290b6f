// pack PROJECT.psn OUTPUT.cip|OUTPUT.cab: the editor's Pack command with OUTPUT as the
// file chooser's answer (.cip in any letter case adds Setup.ini, .cab gives a plain
// cabinet; the chooser offers nothing else).
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "PlayTarget.h"
#include "document/PelioSceneDoc.h"
#include "env/StringUtil.h"
#include "generation/ScenePackager.h"
#include "res/Strings.h"

namespace {

int CmdPack(const std::vector<std::string>& args) {
  auto line = pelio::cli::ParseCommandLine(args, {"--skip-bad"}, {}, 2);
  if (!line) return pelio::cli::kBadUsage;
  const std::string& output = line->words[1];
  if (!pelio::EndsWithNoCase(output, ".cip") && !pelio::EndsWithNoCase(output, ".cab")) {
    pelio::cli::PrintError(pelio::FillIn(pelio::str::CliPackBadExtension, output));
    return pelio::cli::kBadUsage;
  }
  pelio::cli::CCliPrompt prompt;
  pelio::cli::AnswerBadEntries(prompt, line->Has("--skip-bad"));
  prompt.SetSaveFile(output);
  pelio::CPelioSceneDoc& doc = pelio::cli::CommandDocument();
  if (!pelio::cli::OpenProjectForCli(doc, line->words[0], prompt)) return 1;
  return pelio::PackScene(doc, prompt) ? 0 : 1;
}

pelio::cli::CommandRegistrar reg("pack", &CmdPack,
                                 {&pelio::str::CliPackUsage,
                                  {&pelio::str::CliPackHelp, &pelio::str::CliHelpSkipBad}});

}  // namespace
