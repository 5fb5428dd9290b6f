#pragma once
// The document's side of the frame's commands: the state the enable rules read from the
// open project, and what each document command does when it reaches the frame.
#include <string>

#include "shell/EnableRules.h"

class QWidget;

namespace pelio {

class CPelioSceneDoc;
class CSceneImage;
class IUserPrompt;

class CDocCommands {
 public:
  // progressOwner: the window that long work (generating, packing) shows its progress over.
  CDocCommands(CPelioSceneDoc& doc, IUserPrompt& prompt, QWidget* progressOwner = nullptr)
      : doc_(doc), prompt_(prompt), progressOwner_(progressOwner) {}

  // True when a project is open, there is a current action and its preview runs.
  static bool IsPreviewRunning(const CPelioSceneDoc& doc);
  // The image the stacking commands and the keyframe delete work on: the last entry of
  // the current container's selection list.
  static CSceneImage* LastSelectedImage(const CPelioSceneDoc& doc);

  // Fills the document's part of the enable-rule state.
  void FillState(CommandState& state) const;
  // A project file must be a well-formed markup document before the document is touched;
  // otherwise the format message is shown and false returned.
  static bool CheckProjectFile(const std::string& path, IUserPrompt& prompt);

  // A document command that reached the frame (enable rule already passed); focus
  // decides what Delete means. False when nothing was done.
  bool Run(int id, FocusArea focus);

 private:
  bool DeleteByFocus(FocusArea focus);

  CPelioSceneDoc& doc_;
  IUserPrompt& prompt_;
  QWidget* progressOwner_;
};

}  // namespace pelio
