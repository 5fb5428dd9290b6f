// generate PROJECT.psn [--root DIR] [--existing fail|replace|rename=NAME] [--save]: the
// editor's Generate command, the scene-name dialog answered by --existing.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "document/PelioSceneDoc.h"
#include "generation/SceneGenerator.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"

namespace {

using pelio::cli::CCliPrompt;

int Usage() {
  std::fprintf(stderr, "%s\n", std::string(pelio::str::CliGenerateUsage).c_str());
  return 2;
}

int CmdGenerate(const std::vector<std::string>& args) {
  std::optional<std::string> project, root;
  CCliPrompt::ExistingScene existing = CCliPrompt::ExistingScene::Fail;
  std::string newName;
  bool save = false, skipBad = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--root") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return Usage();
      root = args[++i];
    } else if (a == "--existing") {
      if (i + 1 >= args.size()) return Usage();
      const std::string& v = args[++i];
      if (v == "fail") {
        existing = CCliPrompt::ExistingScene::Fail;
      } else if (v == "replace") {
        existing = CCliPrompt::ExistingScene::Replace;
      } else if (v.rfind("rename=", 0) == 0) {
        existing = CCliPrompt::ExistingScene::Rename;
        newName = v.substr(7);
      } else {
        return Usage();
      }
    } else if (a == "--save") {
      save = true;
    } else if (a == "--skip-bad") {
      skipBad = true;
    } else if (a.rfind("--", 0) == 0 || project) {
      return Usage();
    } else {
      project = a;
    }
  }
  if (!project || project->empty()) return Usage();

  CCliPrompt prompt;
  if (skipBad) pelio::cli::AllowSkippingBadEntries(prompt);
  prompt.SetExistingScene(existing, newName);
  pelio::CPelioSceneDoc doc;
  if (!pelio::cli::OpenProjectForCli(doc, *project, prompt)) return 1;
  const std::string before = doc.GetSceneInfo()->GetName();
  if (!pelio::GenerateScene(doc, prompt, true, root)) return 1;
  // Only a rename changed the project; without --save the file stays as it was.
  if (save && doc.GetSceneInfo()->GetName() != before &&
      !pelio::cli::SaveProjectForCli(doc, *project, prompt))
    return 1;
  return 0;
}

pelio::cli::CommandRegistrar reg("generate", &CmdGenerate);

}  // namespace
