#pragma once
// The editor's answer to the core's prompts: Qt message boxes and file dialogs, the
// scene-name dialog and the busy cursor. Long work shows its progress in the dialog of
// RunWithProgress, which hands the work a prompt of its own.
#include <QString>

#include "env/UserPrompt.h"

class QWidget;

namespace pelio {

class CQtUserPrompt : public IUserPrompt {
 public:
  explicit CQtUserPrompt(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }

  MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
  std::optional<std::string> ChooseOpenFile(const FileChoice& choice) override;
  std::vector<std::string> ChooseOpenFiles(const FileChoice& choice) override;
  std::optional<std::string> ChooseSaveFile(const FileChoice& choice) override;
  std::string BrowseForFolder(const std::string& title, const std::string& initialFolder) override;
  std::optional<uint32_t> ChooseColor(uint32_t initial) override;
  std::optional<SceneNameAnswer> AskSceneName(const std::string& root,
                                              const std::string& currentName) override;
  MsgAnswer AskSaveChanges(const std::string& text) override;
  MsgAnswer AskRecovery(const std::string& text) override;
  // Long work reaches these through RunWithProgress's prompt only; here they show nothing.
  void ShowProgressNotice(const std::string&) override {}
  void SetProgressText(const std::string&) override {}
  void CloseProgressNotice() override {}
  void BeginBusy() override;
  void EndBusy() override;

  // "Name|*.a; *.b|Other|*.c||" as Qt writes it: "Name (*.a *.b);;Other (*.c)", each
  // name kept whole; withAllFiles adds an all-files filter where none is.
  static QString ConvertFilter(const std::string& filter, bool withAllFiles = false);

 private:
  QWidget* owner_;
  int busyDepth_ = 0;
};

}  // namespace pelio
