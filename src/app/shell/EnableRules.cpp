/*
 * Decides from a CommandState snapshot whether a command can be used, which check mark it shows
 * and how the preview command is worded. IsCommandEnabled sorts ids into groups that share a
 * condition and hands adding and deleting to two helpers, because those depend on the kind of
 * selection or the keyboard focus as well. Nothing here changes or keeps state, so an answer is
 * only as current as the snapshot passed in.
 */
#include "shell/EnableRules.h"

#include "res/Strings.h"
#include "shell/CommandIds.h"

namespace pelio {

namespace {

// Needs one of three selection kinds, so with None or Scene selected the add commands stay
// disabled even when a library is there.
bool CanAddMedia(const CommandState& s) {
  return !s.previewRunning && s.open && s.hasLibrary &&
         (s.selection == SelectionKind::Background || s.selection == SelectionKind::Action ||
          s.selection == SelectionKind::Image);
}

// Focus picks the rule first, so the same selection can give different answers: with an Action
// selected, Delete can be enabled from ComponentsBar but not from Canvas.
bool CanDelete(const CommandState& s) {
  if (!s.open) return false;
  switch (s.focus) {
    case FocusArea::ElementsBar:
      // The library's own selection decides here: neither the scene selection nor a running
      // preview blocks it.
      return s.librarySelectedElement;
    case FocusArea::ComponentsBar:
      return (s.selection == SelectionKind::Action || s.selection == SelectionKind::Image) &&
             !s.previewRunning;
    case FocusArea::LayerList:
    case FocusArea::Canvas:
      return s.selection == SelectionKind::Image && !s.previewRunning;
    // Goes by the last selected image of the current action, not by the selection, so it can hold
    // while the selection is not an Image.
    case FocusArea::FrameGrid:
      // The keyframe at time 0 holds the image's start; it is never removed.
      return s.hasCurrentAction && s.currentActionHasLastImage && s.currentTime != 0 &&
             s.keyFrameAtCurrentTime && !s.previewRunning;
    case FocusArea::None:
    case FocusArea::PropertyBar:
    case FocusArea::Other:
      return false;
  }
  return false;
}

}  // namespace

bool IsCommandEnabled(int id, const CommandState& s) {
  const bool imageMovable = s.open && s.selection == SelectionKind::Image && !s.previewRunning;
  switch (id) {
    case cmd::kNew:
    case cmd::kOpen:
    case cmd::kExit:
    case cmd::kToggleToolBar:
    case cmd::kToggleOperationBar:
    case cmd::kToggleStatusBar:
    case cmd::kToggleComponentsBar:
    case cmd::kToggleElementsBar:
    case cmd::kTogglePropertyBar:
    case cmd::kHelpCenter:
    case cmd::kFeedback:
    case cmd::kAbout:
    case cmd::kOptions:
      return true;
    case cmd::kRecentFile:
      return s.recentFiles;
    case cmd::kImport:
    case cmd::kClose:
    case cmd::kSaveAs:
    case cmd::kImportImages:
    case cmd::kGenerate:
    case cmd::kPack:
    case cmd::kCheckScene:
    case cmd::kAddAction:
    case cmd::kZoomIn:
    case cmd::kZoomOut:
    case cmd::kZoomActual:
    case cmd::kShowMotionPath:
    case cmd::kChatPreview:
      return s.open;
    case cmd::kSave:
      return s.open && s.modified;
    case cmd::kUndo:
      return s.canUndo && !s.previewRunning;
    case cmd::kRedo:
      return s.canRedo && !s.previewRunning;
    case cmd::kAddImage:
    case cmd::kAddSound:
    case cmd::kAddMedia:
      return CanAddMedia(s);
    case cmd::kDelete:
      return CanDelete(s);
    case cmd::kUp:
    case cmd::kFront:
      // When imageIsFrontmost and imageIsRearmost are both set, all four order commands are
      // disabled.
      return imageMovable && !s.imageIsFrontmost;
    case cmd::kDown:
    case cmd::kBack:
      return imageMovable && !s.imageIsRearmost;
    case cmd::kReloadAll:
      return s.open && s.hasLibrary && s.libraryHasLiveElement;
    case cmd::kDeleteAction:
      return s.open && s.selection == SelectionKind::Action && !s.previewRunning;
    // Stays enabled while a preview runs, since the same command then carries the stop text.
    case cmd::kPreview:
      return s.open && s.hasCurrentAction && s.currentActionHasLiveImage;
    default:
      return false;
  }
}

std::optional<bool> CommandCheck(int id, const CommandState& s) {
  switch (id) {
    case cmd::kToggleToolBar:
      return s.toolBarVisible;
    case cmd::kToggleOperationBar:
      return s.operationBarVisible;
    case cmd::kToggleStatusBar:
      return s.statusBarVisible;
    case cmd::kToggleComponentsBar:
      return s.componentsBarVisible;
    case cmd::kToggleElementsBar:
      return s.elementsBarVisible;
    case cmd::kTogglePropertyBar:
      return s.propertyBarVisible;
    case cmd::kShowMotionPath:
      return s.motionPathShown;
    default:
      return std::nullopt;
  }
}

std::string PreviewMenuText(const CommandState& s) {
  return std::string(s.previewRunning ? str::CmdPreviewStopMenu : str::CmdPreviewMenu);
}

std::string PreviewButtonText(const CommandState& s) {
  return std::string(s.previewRunning ? str::CmdPreviewStopButton : str::CmdPreviewButton);
}

}  // namespace pelio
