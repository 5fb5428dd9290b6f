#pragma once
// Maps the frame's bars onto the saved layout records and back: which side each bar is
// docked on and in which order, which bars are hidden, which float and where, and the
// docking bars' sizes. Works on a frame that has not been shown.
#include <QSize>
#include <set>
#include <string>
#include <vector>

#include "shell/IniDockState.h"

class QMainWindow;
class QStatusBar;
class QWidget;

namespace pelio {

class CImageToolBar;
class CSizingBar;

class CDockLayout {
 public:
  CDockLayout(QMainWindow& frame, std::vector<CImageToolBar*> toolBars, QStatusBar* statusBar,
              std::vector<CSizingBar*> sizingBars);

  // The default arrangement: both toolbars on top in rows of their own, the components
  // bar above the elements bar on the left, the property bar on the right.
  void DockDefault();

  // Ids of the frame's control bars: toolbars, status bar, docking bars and dock sides.
  std::set<int> ExistingIds() const;

  CIniDockState Capture() const;
  // Places, shows, hides and floats the bars as the records say. Positions are scaled
  // from the records' screen size to screenNow.
  void Apply(const CIniDockState& state, QSize screenNow);
  // Gives the docked sizing bars their remembered sizes.
  void ApplySizes();
  // After the frame is shown: floating bars that should show come up in front of it, on
  // a screen that exists.
  void RaiseFloatingBars();

  bool IsDockStateValid(const std::string& file) const;
  // Sizes first, then the dock state; nothing changes (false) when the saved state names
  // a bar the frame does not have.
  bool LoadLayout(const std::string& file);
  bool SaveLayout(const std::string& file);

  // Shown, or going to be shown with the frame.
  static bool IsShown(const QWidget* w);

 private:
  QWidget* FindBar(int id) const;

  QMainWindow& frame_;
  std::vector<CImageToolBar*> toolBars_;
  QStatusBar* statusBar_;
  std::vector<CSizingBar*> sizingBars_;
};

}  // namespace pelio
