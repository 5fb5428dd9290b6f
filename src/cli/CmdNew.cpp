// new OUTPUT.psn [--force]: what the editor's New followed by Save does: the built-in
// template read into a new project and saved to OUTPUT. Nothing is overwritten without
// --force, and no folder is made.
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "document/PelioSceneDoc.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "res/Strings.h"

namespace {

using namespace pelio;

int Refuse(cli::CCliPrompt& prompt, const std::string& message) {
  prompt.ShowMessage(message, MsgIcon::Exclamation, MsgButtons::Ok);
  return 1;
}

int CmdNew(const std::vector<std::string>& args) {
  auto line = cli::ParseCommandLine(args, {"--force"}, {}, 1);
  if (!line) return cli::kBadUsage;
  const std::string& output = line->words[0];
  cli::CCliPrompt prompt;
  const std::string folder = FolderOf(output);
  if (!folder.empty() && !DirectoryExists(folder)) return Refuse(prompt, FillIn(str::CliNewNoFolder, folder));
  if (PathExists(output) && !line->Has("--force")) return Refuse(prompt, FillIn(str::CliNewExists, output));
  CPelioSceneDoc doc;
  doc.SetUserPrompt(&prompt);
  if (!doc.NewProject()) return 1;
  return cli::SaveProjectForCli(doc, output, prompt) ? 0 : 1;
}

cli::CommandRegistrar reg("new", &CmdNew, {&str::CliNewUsage, {&str::CliNewHelp}});

}  // namespace
