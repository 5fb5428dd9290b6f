#pragma once
// The document's side of the frame's commands: the state the enable rules read from the
// open project, and what each document command does when it reaches the frame.
#include <optional>
#include <string>

#include "shell/EnableRules.h"
#include "xml/XmlDoc.h"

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
  // otherwise the format message is shown and nothing returned. What is returned is the
  // parsed file, which the open then reads without reading the file again.
  static std::optional<CXmlDoc> CheckProjectFile(const std::string& path, IUserPrompt& prompt);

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
