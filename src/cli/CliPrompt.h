#pragma once
// The CLI's side of the user-prompt seam. Every message box becomes one line on standard
// error (or the stream given), prefixed by its icon: "error:" (exclamation or stop),
// "info:" (information), "question:" (question) or "note:" (no icon). A message that asks
// something (any buttons but OK alone) is followed on the same line by the answer given,
// in brackets: "question: 继续读入场景吗？ [Yes]". Dialogs are answered from what the
// command's options set beforehand; whatever was not set is answered as a cancel (a
// question with No). Progress notices and the busy cursor print nothing. With --quiet,
// "info:" and "note:" lines are left out; errors and questions still print.
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "env/UserPrompt.h"

namespace pelio::cli {

class CCliPrompt : public IUserPrompt {
 public:
  // What the scene-name-exists dialog answers (generate --existing).
  enum class ExistingScene { Fail, Replace, Rename };

  explicit CCliPrompt(std::FILE* out = stderr) : out_(out) {}

  // Answer for messages with these buttons; by default OK for OK alone, No for Yes/No,
  // Cancel for OK/Cancel and Yes/No/Cancel.
  void SetDefaultAnswer(MsgButtons buttons, MsgAnswer answer);
  // Answer for every asking message whose text contains part; the first rule that
  // matches wins over the defaults.
  void AddAnswerRule(std::string part, MsgAnswer answer);
  // An "error:" line printed after an asking message whose text contains part was
  // answered No or Cancel: how an option would have answered it.
  void AddRefusalHint(std::string part, std::string hint);

  // One setting for the whole run (--quiet).
  static void SetQuiet(bool quiet) { quiet_ = quiet; }

  void SetOpenFile(std::optional<std::string> path) { openFile_ = std::move(path); }
  void SetOpenFiles(std::vector<std::string> paths) { openFiles_ = std::move(paths); }
  void SetSaveFile(std::optional<std::string> path) { saveFile_ = std::move(path); }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  // For Rename, newName goes through the dialog's own checks.
  void SetExistingScene(ExistingScene choice, std::string newName = {});
  void SetSaveChangesAnswer(MsgAnswer answer) { saveChanges_ = answer; }

  // Messages printed so far.
  int MessageCount() const { return messages_; }

  static const char* PrefixFor(MsgIcon icon);
  static std::string AnswerText(MsgAnswer answer);

  MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
  std::optional<std::string> ChooseOpenFile(const FileChoice& choice) override;
  std::vector<std::string> ChooseOpenFiles(const FileChoice& choice) override;
  std::optional<std::string> ChooseSaveFile(const FileChoice& choice) override;
  std::string BrowseForFolder(const std::string& title, const std::string& initialFolder) override;
  std::optional<SceneNameAnswer> AskSceneName(const std::string& root,
                                              const std::string& currentName) override;
  MsgAnswer AskSaveChanges(const std::string& text) override;
  void ShowProgressNotice(const std::string&) override {}
  void SetProgressText(const std::string&) override {}
  void CloseProgressNotice() override {}
  void BeginBusy() override {}
  void EndBusy() override {}

 private:
  void Print(const char* prefix, const std::string& text, const std::string* answer);
  MsgAnswer DefaultFor(MsgButtons buttons) const;

  std::FILE* out_;
  int messages_ = 0;
  std::vector<std::pair<MsgButtons, MsgAnswer>> defaults_;
  std::vector<std::pair<std::string, MsgAnswer>> rules_;
  std::vector<std::pair<std::string, std::string>> hints_;
  static inline bool quiet_ = false;
  std::optional<std::string> openFile_;
  std::vector<std::string> openFiles_;
  std::optional<std::string> saveFile_;
  std::string folder_;
  ExistingScene existing_ = ExistingScene::Fail;
  std::string newName_;
  MsgAnswer saveChanges_ = MsgAnswer::No;
};

}  // namespace pelio::cli
