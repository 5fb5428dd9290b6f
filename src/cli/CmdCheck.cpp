// check PROJECT.psn [--json]: the scene check. Prints each finding on standard output, one
// a line with its kind as prefix, or as one JSON object; exit 1 when any is an error.
#include <cstdio>
#include <string>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "JsonText.h"
#include "document/PelioSceneDoc.h"
#include "generation/SceneCheck.h"
#include "model/SceneObject.h"
#include "res/Strings.h"

namespace {

using namespace pelio;

// Gives both output forms the same word. Note leaves the switch by break, so a value outside the
// enum also reads "note".
const char* SeverityWord(FindingSeverity severity) {
  switch (severity) {
    case FindingSeverity::Error:
      return "error";
    case FindingSeverity::Warning:
      return "warning";
    case FindingSeverity::Note:
      break;
  }
  return "note";
}

const char* ObjectWord(const CSceneObject* object) {
  // A finding without an object counts as None, which takes the default branch and reads
  // "project".
  switch (object ? object->GetType() : ObjectType::None) {
    case ObjectType::SceneInfo:
      return "scene";
    case ObjectType::Action:
      return "action";
    case ObjectType::Background:
      return "background";
    case ObjectType::SceneImage:
      return "image";
    case ObjectType::ImageElement:
    case ObjectType::SoundElement:
      return "element";
    default:
      break;
  }
  return "project";
}

std::string AsJson(const std::vector<SceneFinding>& findings) {
  // Indexed by the numeric value of the severity and read back below as errors, warnings, notes.
  // The enum must therefore keep Error, Warning and Note at 0, 1 and 2; a further value would
  // write past the array.
  int counts[3] = {0, 0, 0};
  std::string list;
  for (const SceneFinding& f : findings) {
    ++counts[static_cast<int>(f.severity)];
    // An entry is never empty text, so an empty list means this is the first finding and no comma
    // is due.
    if (!list.empty()) list += ",";
    list += "{\"severity\":" + cli::JsonQuote(SeverityWord(f.severity)) +
            ",\"object\":" + cli::JsonQuote(ObjectWord(f.object)) +
            ",\"name\":" + cli::JsonQuote(f.object ? f.object->GetName() : std::string()) +
            ",\"message\":" + cli::JsonQuote(f.message) + "}";
  }
  return "{\"errors\":" + std::to_string(counts[0]) + ",\"warnings\":" + std::to_string(counts[1]) +
         ",\"notes\":" + std::to_string(counts[2]) + ",\"findings\":[" + list + "]}\n";
}

int CmdCheck(const std::vector<std::string>& args) {
  auto line = cli::ParseCommandLine(args, {"--skip-bad", "--json"}, {}, 1);
  if (!line) return cli::kBadUsage;
  const bool json = line->Has("--json");
  cli::CCliPrompt prompt;
  cli::AnswerBadEntries(prompt, line->Has("--skip-bad"));
  CPelioSceneDoc& doc = cli::CommandDocument();
  // Also status 1, but returned before any finding is written to standard output.
  if (!cli::OpenProjectForCli(doc, line->words[0], prompt)) return 1;
  // Findings point at scene objects whose type and name AsJson reads later, so the document must
  // stay loaded and unchanged until the output is built.
  const std::vector<SceneFinding> findings = CheckScene(doc);
  std::string out;
  if (json) {
    // Tested before the empty case, so a project without findings still gives a full object with
    // zero counts and an empty "findings" array.
    out = AsJson(findings);
  } else if (findings.empty()) {
    out = std::string(str::CheckNone) + "\n";
  } else {
    for (const SceneFinding& f : findings)
      out += std::string(SeverityWord(f.severity)) + ": " + f.message + "\n";
  }
  std::fputs(out.c_str(), stdout);
  return HasErrors(findings) ? 1 : 0;
}

cli::CommandRegistrar reg("check", &CmdCheck,
                          {&str::CliCheckUsage, {&str::CliCheckHelp, &str::CliHelpSkipBad}});

}  // namespace
