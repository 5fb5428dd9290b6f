#pragma once
// Everything the shell asks of the document goes through here: whether a project is
// open, its title, the state the enable rules need, and the document commands. Until the
// document is attached it stands for an editor with no project open.
#include <string>

#include "env/UserPrompt.h"
#include "shell/EnableRules.h"

namespace pelio {

class CDocumentBridge {
 public:
  explicit CDocumentBridge(IUserPrompt& prompt) : prompt_(prompt) {}

  bool IsOpen() const { return false; }
  bool IsModified() const { return false; }
  // The document's title: the project's name, or "空" while none is open.
  std::string Title() const;
  bool IsPreviewRunning() const { return false; }
  // The open project's file path; empty when it has none yet.
  std::string ProjectPath() const { return {}; }

  // Fills the document's part of the enable-rule state.
  void FillState(CommandState& state) const;

  // A project file must be a well-formed markup document before the document is touched;
  // otherwise the format message is shown and false returned.
  bool CheckProjectFile(const std::string& path) const;
  // Opens a project; false when refused or when it failed.
  bool OpenDocumentFile(const std::string& path);

  // A document command that reached the frame; false when nothing was done.
  bool RunCommand(int id);
  // Asks about unsaved changes before the window closes; false keeps it open.
  bool CanClose();

 private:
  IUserPrompt& prompt_;
};

}  // namespace pelio
