/*
 * Answers the program's prompts without a user, from settings made beforehand, and logs what was
 * asked and answered. A message with a choice takes the first matching rule, else the default for
 * its buttons, and a No or Cancel may add a hint line. File and folder choosers return the stored
 * value without printing. All output passes through Print, which also applies the quiet switch
 * shared by all instances. Settings must be in place before the prompt is passed to code that
 * asks.
 */
#include "CliPrompt.h"

#include <string_view>

#include "generation/SceneNameCheck.h"
#include "res/Strings.h"

namespace pelio::cli {

void CCliPrompt::SetDefaultAnswer(MsgButtons buttons, MsgAnswer answer) {
  // Each button set has at most one entry, so a later call replaces the earlier answer.
  for (auto& d : defaults_)
    if (d.first == buttons) {
      d.second = answer;
      return;
    }
  defaults_.emplace_back(buttons, answer);
}

void CCliPrompt::AddAnswerRule(std::string part, MsgAnswer answer) {
  // Rules are searched in the order added, so a narrower part must be added before a broader one
  // that also matches.
  rules_.emplace_back(std::move(part), answer);
}

void CCliPrompt::AddRefusalHint(std::string part, std::string hint) {
  hints_.emplace_back(std::move(part), std::move(hint));
}

void CCliPrompt::SetExistingScene(ExistingScene choice, std::string newName) {
  existing_ = choice;
  newName_ = std::move(newName);
}

const char* CCliPrompt::PrefixFor(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Exclamation:
    case MsgIcon::Stop:
      return "error:";
    case MsgIcon::Information:
      return "info:";
    case MsgIcon::Question:
      return "question:";
    case MsgIcon::None:
      break;
  }
  return "note:";
}

std::string CCliPrompt::AnswerText(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Ok:
      return std::string(str::CliAnswerOk);
    case MsgAnswer::Cancel:
      return std::string(str::CliAnswerCancel);
    case MsgAnswer::Yes:
      return std::string(str::CliAnswerYes);
    case MsgAnswer::No:
      return std::string(str::CliAnswerNo);
  }
  return {};
}

void CCliPrompt::Print(const char* prefix, const std::string& text, const std::string* answer) {
  // Counted before the quiet test, so the count includes lines that are left out; a hint counts as
  // a message of its own.
  ++messages_;
  // As a string_view the prefix is compared by its characters, not by its address.
  const std::string_view kind = prefix;
  if (quiet_ && (kind == PrefixFor(MsgIcon::Information) || kind == PrefixFor(MsgIcon::None))) return;
  std::string line = std::string(prefix) + " " + text;
  if (answer) line += " [" + *answer + "]";
  line += "\n";
  // The line goes out in one write and is flushed at once, so it appears before whatever the
  // command does next.
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

MsgAnswer CCliPrompt::DefaultFor(MsgButtons buttons) const {
  for (const auto& d : defaults_)
    if (d.first == buttons) return d.second;
  switch (buttons) {
    case MsgButtons::Ok:
      return MsgAnswer::Ok;
    case MsgButtons::YesNo:
      return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
      break;
  }
  return MsgAnswer::Cancel;
}

MsgAnswer CCliPrompt::ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  // OK alone leaves nothing to decide, so rules, defaults and hints are not consulted.
  if (buttons == MsgButtons::Ok) {
    Print(PrefixFor(icon), text, nullptr);
    return MsgAnswer::Ok;
  }
  MsgAnswer answer = DefaultFor(buttons);
  for (const auto& rule : rules_)
    if (text.find(rule.first) != std::string::npos) {
      answer = rule.second;
      break;
    }
  const std::string said = AnswerText(answer);
  Print(PrefixFor(icon), text, &said);
  // The hint follows the final answer, whether a rule or a default gave it; only the first
  // matching hint prints.
  if (answer == MsgAnswer::No || answer == MsgAnswer::Cancel)
    for (const auto& hint : hints_)
      if (text.find(hint.first) != std::string::npos) {
        Print(PrefixFor(MsgIcon::Exclamation), hint.second, nullptr);
        break;
      }
  return answer;
}

std::optional<std::string> CCliPrompt::ChooseOpenFile(const FileChoice&) {
  // The stored path is not used up: asking again gives the same answer, and nullopt stands for a
  // cancelled dialog.
  return openFile_;
}

std::vector<std::string> CCliPrompt::ChooseOpenFiles(const FileChoice&) {
  return openFiles_;
}

std::optional<std::string> CCliPrompt::ChooseSaveFile(const FileChoice&) {
  return saveFile_;
}

std::string CCliPrompt::BrowseForFolder(const std::string&, const std::string&) {
  return folder_;
}

std::optional<SceneNameAnswer> CCliPrompt::AskSceneName(const std::string& root, const std::string&) {
  const std::string question(str::SceneNameDlgText);
  std::string said;
  switch (existing_) {
    case ExistingScene::Fail:
      said = std::string(str::ShellCancel);
      Print("question:", question, &said);
      Print(PrefixFor(MsgIcon::Exclamation), std::string(str::CliHintExisting), nullptr);
      return std::nullopt;
    case ExistingScene::Replace:
      said = std::string(str::SceneNameDlgDelete);
      Print("question:", question, &said);
      // Code 0 means replace and carries no name; code 1 below carries the new one.
      return SceneNameAnswer{0, {}};
    case ExistingScene::Rename:
      break;
  }
  said = std::string(str::SceneNameDlgNewName) + newName_;
  Print("question:", question, &said);
  // The dialog's OK checks; where the dialog would stay open for another try, the CLI
  // has nothing more to type and cancels.
  SceneNameCheck check = CheckNewSceneName(root, newName_);
  if (check.verdict != SceneNameVerdict::Ok) {
    Print(PrefixFor(check.icon), check.message, nullptr);
    return std::nullopt;
  }
  // Returns the name as the check gives it back, not the text that was set.
  return SceneNameAnswer{1, check.name};
}

MsgAnswer CCliPrompt::AskSaveChanges(const std::string& text) {
  const std::string said = AnswerText(saveChanges_);
  // The exclamation prefix keeps this line visible under quiet; the answer comes from its own
  // setting, not from rules or defaults.
  Print(PrefixFor(MsgIcon::Exclamation), text, &said);
  return saveChanges_;
}

}  // namespace pelio::cli
