// resave PROJECT.psn OUTPUT.psn: reads the project and writes it again with the project
// writer.
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "document/PelioSceneDoc.h"
#include "res/Strings.h"

namespace {

// Reads the first word and writes to the second; a failure of either step gives status 1, and
// nothing is saved after a failed open.
int CmdResave(const std::vector<std::string>& args) {
  auto line = pelio::cli::ParseCommandLine(args, {"--skip-bad"}, {}, 2);
  if (!line) return pelio::cli::kBadUsage;
  pelio::cli::CCliPrompt prompt;
  // Has to precede the open, which is handed this prompt and its prepared answer about bad
  // entries.
  pelio::cli::AnswerBadEntries(prompt, line->Has("--skip-bad"));
  pelio::CPelioSceneDoc& doc = pelio::cli::CommandDocument();
  if (!pelio::cli::OpenProjectForCli(doc, line->words[0], prompt)) return 1;
  return pelio::cli::SaveProjectForCli(doc, line->words[1], prompt) ? 0 : 1;
}

pelio::cli::CommandRegistrar reg("resave", &CmdResave,
                                 {&pelio::str::CliResaveUsage,
                                  {&pelio::str::CliResaveHelp, &pelio::str::CliHelpSkipBad}});

}  // namespace
