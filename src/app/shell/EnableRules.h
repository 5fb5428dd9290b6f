#pragma once
// When each command is enabled, checked and how the preview command reads. The rules are
// plain functions of a snapshot of the editor's state, so they can be checked as a table.
#include <optional>
#include <string>

namespace pelio {

enum class SelectionKind { None, Scene, Action, Background, Image };

// Where the keyboard focus is; decides what Delete means.
enum class FocusArea { None, PropertyBar, ElementsBar, ComponentsBar, LayerList, Canvas, FrameGrid, Other };

struct CommandState {
  bool open = false;
  bool modified = false;
  bool canUndo = false;
  bool canRedo = false;
  bool previewRunning = false;
  SelectionKind selection = SelectionKind::None;
  bool hasLibrary = false;
  bool libraryHasLiveElement = false;
  bool librarySelectedElement = false;
  bool imageIsFrontmost = false;  // of the selected image in its container
  bool imageIsRearmost = false;
  bool hasCurrentAction = false;
  bool currentActionHasLiveImage = false;
  bool currentActionHasLastImage = false;  // a last selected image in the current action
  int currentTime = 0;
  bool keyFrameAtCurrentTime = false;  // of that image at the action's current time
  FocusArea focus = FocusArea::None;
  bool recentFiles = false;
  // Bars shown; used for the check marks of the View menu.
  bool toolBarVisible = true;
  bool operationBarVisible = true;
  bool statusBarVisible = true;
  bool componentsBarVisible = true;
  bool elementsBarVisible = true;
  bool propertyBarVisible = true;
  bool motionPathShown = true;
};

bool IsCommandEnabled(int id, const CommandState& s);
// The check mark of a toggle command; nothing for commands without one.
std::optional<bool> CommandCheck(int id, const CommandState& s);
// The menu text and the toolbar text of the preview command while it is enabled.
std::string PreviewMenuText(const CommandState& s);
std::string PreviewButtonText(const CommandState& s);

}  // namespace pelio
