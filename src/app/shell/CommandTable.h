#pragma once
// The one table of the editor's commands: id, menu text, accelerator, status-bar prompt,
// tooltip, toolbar picture and toolbar text. Menus, toolbars and QActions are all built
// from it.
#include <QString>
#include <map>
#include <span>
#include <string_view>

#include "res/Text.h"

class QAction;
class QObject;

namespace pelio {

// The texts are the string table's own, so that each is read in the current language
// where it is used, never when the table is built.
struct CommandInfo {
  int id;
  str::Text menuText;  // empty for commands that exist only as toolbar buttons
  // QKeySequence texts separated by "|", the first shown in the menu; empty for none.
  std::string_view accel;
  str::Text prompt;          // status bar
  str::Text tooltip;         // empty for none
  std::string_view picture;  // base name of the toolbar picture, empty for none
  str::Text buttonText;      // text on the toolbar button
  bool checkable = false;
  // The accelerator is shown in the menu but handled by the panes themselves (Delete goes
  // to the pane with the focus, and an edit box keeps its own Delete key).
  bool accelShownOnly = false;
};

// One menu of the menu bar: its title and its items, 0 standing for a separator.
struct MenuInfo {
  str::Text title;
  std::span<const int> items;
};

class CCommandTable {
 public:
  static std::span<const CommandInfo> Commands();
  static std::span<const MenuInfo> Menus();
  static const CommandInfo* Find(int id);

  // One QAction per command, owned by parent, keyed by command id; the id is also the
  // action's data().
  static std::map<int, QAction*> BuildActions(QObject* parent);
};

}  // namespace pelio
