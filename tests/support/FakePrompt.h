#pragma once
// Scripted stand-in for the user: records every prompt the core makes and answers from
// queues a test fills beforehand. An unscripted question fails the test.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "env/UserPrompt.h"

namespace pelio::test {

struct PromptEvent {
  enum class Kind {
    Message,
    OpenFile,
    OpenFiles,
    SaveFile,
    Folder,
    SceneName,
    SaveChanges,
    Progress,
    ProgressText,
    ProgressClose,
    BusyBegin,
    BusyEnd,
    Color
  };
  Kind kind;
  std::string text;  // message or progress text, dialog title, or the scene name asked about
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  FileChoice choice;  // for the file choosers
};

class FakePrompt : public IUserPrompt {
 public:
  // Answers, consumed in order. Messages with only an OK button need none.
  std::deque<MsgAnswer> answers;
  std::deque<std::optional<std::string>> files;    // ChooseOpenFile / ChooseSaveFile
  std::deque<std::vector<std::string>> fileLists;  // ChooseOpenFiles
  std::deque<std::string> folders;                 // BrowseForFolder
  std::deque<std::optional<SceneNameAnswer>> sceneNames;
  std::deque<MsgAnswer> saveChanges;
  std::deque<std::optional<uint32_t>> colors;  // ChooseColor
  // The user's Cancel once this many progress texts have been shown; never when negative.
  int cancelAfterProgressTexts = -1;

  std::vector<PromptEvent> events;

  // Only the message boxes, in order.
  std::vector<PromptEvent> Messages() const;
  std::vector<std::string> MessageTexts() const;
  int busyDepth = 0;
  bool progressOpen = false;

  MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
  std::optional<std::string> ChooseOpenFile(const FileChoice& choice) override;
  std::vector<std::string> ChooseOpenFiles(const FileChoice& choice) override;
  std::optional<std::string> ChooseSaveFile(const FileChoice& choice) override;
  std::string BrowseForFolder(const std::string& title, const std::string& initialFolder) override;
  std::optional<uint32_t> ChooseColor(uint32_t initial) override;
  std::optional<SceneNameAnswer> AskSceneName(const std::string& root,
                                              const std::string& currentName) override;
  MsgAnswer AskSaveChanges(const std::string& text) override;
  void ShowProgressNotice(const std::string& text) override;
  void SetProgressText(const std::string& text) override;
  void CloseProgressNotice() override;
  bool CancelRequested() override;
  void BeginBusy() override;
  void EndBusy() override;
};

}  // namespace pelio::test
