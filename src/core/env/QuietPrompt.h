#pragma once
// A user-prompt for work that runs without anyone to ask (benchmarks, fuzzing, tools):
// every message is taken as read, Yes/No questions get one fixed answer, every chooser
// is cancelled and the save-changes question is answered No.
#include "env/UserPrompt.h"

namespace pelio {

class CQuietPrompt : public IUserPrompt {
 public:
  explicit CQuietPrompt(MsgAnswer questionAnswer = MsgAnswer::No) : questionAnswer_(questionAnswer) {}

  MsgAnswer ShowMessage(const std::string&, MsgIcon, MsgButtons buttons) override {
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : questionAnswer_;
  }
  std::optional<std::string> ChooseOpenFile(const FileChoice&) override { return std::nullopt; }
  std::vector<std::string> ChooseOpenFiles(const FileChoice&) override { return {}; }
  std::optional<std::string> ChooseSaveFile(const FileChoice&) override { return std::nullopt; }
  std::string BrowseForFolder(const std::string&, const std::string&) override { return {}; }
  std::optional<SceneNameAnswer> AskSceneName(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  MsgAnswer AskSaveChanges(const std::string&) override { return MsgAnswer::No; }
  void ShowProgressNotice(const std::string&) override {}
  void SetProgressText(const std::string&) override {}
  void CloseProgressNotice() override {}
  void BeginBusy() override {}
  void EndBusy() override {}

 private:
  MsgAnswer questionAnswer_;
};

}  // namespace pelio
