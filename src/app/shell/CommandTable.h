#pragma once
// The one table of the editor's commands: id, menu text, accelerator, status-bar prompt,
// tooltip, toolbar picture and toolbar text. Menus, toolbars and QActions are all built
// from it.
#include <QString>
#include <map>
#include <span>
#include <string_view>

class QAction;
class QObject;

namespace pelio {

struct CommandInfo {
  int id;
  std::string_view menuText;    // empty for commands that exist only as toolbar buttons
  std::string_view accel;       // QKeySequence text, empty for none
  std::string_view prompt;      // status bar
  std::string_view tooltip;     // empty for none
  std::string_view picture;     // base name of the toolbar picture, empty for none
  std::string_view buttonText;  // text on the toolbar button
  bool checkable = false;
};

// One menu of the menu bar: its title and its items, 0 standing for a separator.
struct MenuInfo {
  std::string_view title;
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

  static QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
};

}  // namespace pelio
