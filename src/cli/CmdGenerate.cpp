// generate PROJECT.psn [--root DIR] [--existing fail|replace|rename=NAME] [--save]: the
// editor's Generate command, the scene-name dialog answered by --existing. The scene
// folder written is printed on standard output.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "document/PelioSceneDoc.h"
#include "env/ClientLocator.h"
#include "env/UserPrompt.h"
#include "generation/SceneGenerator.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"

namespace {

using pelio::cli::CCliPrompt;

// --existing's value; false for one it does not know.
bool ParseExisting(const std::string& value, CCliPrompt::ExistingScene& choice, std::string& newName) {
  if (value == "fail") {
    choice = CCliPrompt::ExistingScene::Fail;
  } else if (value == "replace") {
    choice = CCliPrompt::ExistingScene::Replace;
  } else if (value.rfind("rename=", 0) == 0) {
    choice = CCliPrompt::ExistingScene::Rename;
    newName = value.substr(7);
  } else {
    return false;
  }
  return true;
}

int CmdGenerate(const std::vector<std::string>& args) {
  auto line = pelio::cli::ParseCommandLine(args, {"--save", "--skip-bad"}, {"--root", "--existing"}, 1);
  if (!line) return pelio::cli::kBadUsage;
  std::optional<std::string> root;
  if (const std::string* dir = line->Value("--root")) {
    if (dir->empty()) return pelio::cli::kBadUsage;
    root = *dir;
  }
  CCliPrompt::ExistingScene existing = CCliPrompt::ExistingScene::Fail;
  std::string newName;
  if (const std::string* value = line->Value("--existing");
      value && !ParseExisting(*value, existing, newName))
    return pelio::cli::kBadUsage;
  const std::string& project = line->words[0];

  CCliPrompt prompt;
  pelio::cli::AnswerBadEntries(prompt, line->Has("--skip-bad"));
  prompt.SetExistingScene(existing, newName);
  pelio::CPelioSceneDoc& doc = pelio::cli::CommandDocument();
  if (!pelio::cli::OpenProjectForCli(doc, project, prompt)) return 1;
  const std::string before = doc.GetSceneInfo()->GetName();
  // Without a root the editor would offer a folder chooser, which the CLI cannot show.
  const bool noClient = !root && pelio::GetClientSceneRoot().empty();
  std::string folder;
  if (!pelio::GenerateScene(doc, prompt, true, root, &folder)) {
    if (noClient)
      prompt.ShowMessage(std::string(pelio::str::CliHintRoot), pelio::MsgIcon::Exclamation,
                         pelio::MsgButtons::Ok);
    return 1;
  }
  // Only a rename changed the project; without --save the file stays as it was.
  if (line->Has("--save") && doc.GetSceneInfo()->GetName() != before &&
      !pelio::cli::SaveProjectForCli(doc, project, prompt))
    return 1;
  std::printf("%s\n", folder.c_str());
  return 0;
}

pelio::cli::CommandRegistrar reg("generate", &CmdGenerate,
                                 {&pelio::str::CliGenerateUsage,
                                  {&pelio::str::CliGenerateHelp, &pelio::str::CliHelpSkipBad}});

}  // namespace
