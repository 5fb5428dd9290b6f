#pragma once
// The seam between the core and whoever drives it: every message box, file chooser,
// folder browser, scene-name dialog, progress notice and busy cursor the core needs goes
// through this interface. The editor answers with Qt dialogs, the CLI with its options,
// tests with a scripted fake.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelio {

enum class MsgIcon { None, Exclamation, Information, Question, Stop };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// A file dialog's setup. The filter is in the classic form "Name|*.a; *.b|...||".
struct FileChoice {
  std::string title;
  std::string filter;
  std::string defaultExt;   // without the dot
  std::string initialName;  // proposed file name or initial path; empty for none
  // Where the dialog starts when initialName names no folder (the open project's folder);
  // empty leaves it to the dialog.
  std::string initialFolder;
  bool promptOverwrite = false;
  bool mustExist = false;
};

// What the scene-name-exists dialog hands back when closed with OK.
struct SceneNameAnswer {
  int option = 0;       // 0 = delete the existing scene, 1 = use newName
  std::string newName;  // already checked and trimmed when option is 1
};

class IUserPrompt {
 public:
  virtual ~IUserPrompt() = default;

  virtual MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) = 0;

  // Each returns nothing (or an empty list) when the user cancels.
  virtual std::optional<std::string> ChooseOpenFile(const FileChoice& choice) = 0;
  virtual std::vector<std::string> ChooseOpenFiles(const FileChoice& choice) = 0;
  virtual std::optional<std::string> ChooseSaveFile(const FileChoice& choice) = 0;
  // Empty text when cancelled.
  virtual std::string BrowseForFolder(const std::string& title, const std::string& initialFolder) = 0;

  // The colour dialog, fully open, starting at initial (0x00BBGGRR); nothing when
  // cancelled. Without a colour dialog every choice is cancelled.
  virtual std::optional<uint32_t> ChooseColor(uint32_t initial) {
    (void)initial;
    return std::nullopt;
  }

  // The scene-name-exists dialog for a scene called currentName under root; nothing when
  // cancelled. Implementations validate a new name with the core's scene-name check.
  virtual std::optional<SceneNameAnswer> AskSceneName(const std::string& root,
                                                      const std::string& currentName) = 0;

  // The save-changes question before a project is closed: Yes saves, No discards,
  // Cancel keeps the project open.
  virtual MsgAnswer AskSaveChanges(const std::string& text) = 0;

  // The offer of a recovery copy at start: Yes restores it ("恢复"), No deletes it
  // ("放弃"), Cancel (the question closed) keeps it for the next start.
  virtual MsgAnswer AskRecovery(const std::string& text) {
    return ShowMessage(text, MsgIcon::Question, MsgButtons::YesNoCancel);
  }

  virtual void ShowProgressNotice(const std::string& text) = 0;
  // Names the step or the file that long work is at; it stops at the next one when the
  // user has asked it to (CancelRequested).
  virtual void SetProgressText(const std::string& text) = 0;
  virtual void CloseProgressNotice() = 0;
  virtual bool CancelRequested() { return false; }

  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
};

// Shows the busy cursor for the lifetime of the guard.
class BusyGuard {
 public:
  explicit BusyGuard(IUserPrompt& prompt) : prompt_(prompt) { prompt_.BeginBusy(); }
  ~BusyGuard() { prompt_.EndBusy(); }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  IUserPrompt& prompt_;
};

}  // namespace pelio
