/*
 * Translates between the live placement of the frame's bars and the records of a CIniDockState.
 * Capture reads areas, breaks and geometry from Qt and writes rows of ids separated by 0; Apply
 * replays such rows through the frame's docking calls, then floats, shows and sizes the bars.
 * LoadLayout checks the file before it touches a bar, reads the sizes and only then applies the
 * records, since the last step of applying is ApplySizes, which uses those sizes.
 * RaiseFloatingBars is a separate step for after the frame is shown.
 */
#include "shell/DockLayout.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

#include "shell/CommandIds.h"
#include "shell/ImageToolBar.h"
#include "shell/SizingBar.h"

namespace pelio {

namespace {

// Ties the id of a side's record to Qt's two area enums, so one loop can serve toolbars and
// docking bars.
struct Side {
  int dockId;
  Qt::DockWidgetArea dockArea;
  Qt::ToolBarArea toolArea;
};

// Capture writes the side records in this order.
const Side kSides[] = {
    {barid::kDockTop, Qt::TopDockWidgetArea, Qt::TopToolBarArea},
    {barid::kDockBottom, Qt::BottomDockWidgetArea, Qt::BottomToolBarArea},
    {barid::kDockLeft, Qt::LeftDockWidgetArea, Qt::LeftToolBarArea},
    {barid::kDockRight, Qt::RightDockWidgetArea, Qt::RightToolBarArea},
};

// Rows of ids separated by 0, as a dock bar lists them; ids marking a kept place
// (0x10000 and above) are dropped, as Qt keeps no such places.
std::vector<std::vector<int>> SplitRows(const std::vector<int>& ids) {
  std::vector<std::vector<int>> rows;
  std::vector<int> row;
  for (int id : ids) {
    // Leading, trailing and doubled zeros make no empty row: {0, 5, 6, 0, 7, 0} gives {5, 6} and
    // {7}.
    if (id == 0) {
      if (!row.empty()) rows.push_back(row);
      row.clear();
    } else if (id < 0x10000) {
      row.push_back(id);
    }
  }
  // The last row counts even when no 0 closes it.
  if (!row.empty()) rows.push_back(row);
  return rows;
}

int Scale(int v, int saved, int now) {
  // With either screen size unknown the position is kept as saved.
  if (saved <= 0 || now <= 0 || saved == now) return v;
  // The product is formed in 64 bits so that it cannot overflow an int. A position of 300 saved on
  // a width of 1920 becomes 300 * 1280 / 1920 = 200 on a width of 1280.
  return static_cast<int>(static_cast<long long>(v) * now / saved);
}

}  // namespace

CDockLayout::CDockLayout(QMainWindow& frame, std::vector<CImageToolBar*> toolBars, QStatusBar* statusBar,
                         std::vector<CSizingBar*> sizingBars)
    : frame_(frame),
      toolBars_(std::move(toolBars)),
      statusBar_(statusBar),
      sizingBars_(std::move(sizingBars)) {}

// Qt marks a widget that was never shown as hidden too, so the hidden flag counts only together
// with the explicit one.
bool CDockLayout::IsShown(const QWidget* w) {
  if (w->isVisible()) return true;
  // A child of a frame not yet shown is hidden only when hidden on purpose.
  return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
}

void CDockLayout::DockDefault() {
  bool first = true;
  for (auto* tb : toolBars_) {
    // Removing a toolbar also hides it, hence the show() after it is added again.
    frame_.removeToolBar(tb);
    // The break goes in before the next toolbar is added, so that toolbar starts a new row; the
    // first needs none.
    if (!first) frame_.addToolBarBreak(Qt::TopToolBarArea);
    frame_.addToolBar(Qt::TopToolBarArea, tb);
    tb->show();
    first = false;
  }
  CSizingBar* components = nullptr;
  for (auto* bar : sizingBars_) {
    bar->setFloating(false);
    if (bar->BarId() == barid::kComponentsBar) {
      frame_.addDockWidget(Qt::LeftDockWidgetArea, bar);
      components = bar;
    } else if (bar->BarId() == barid::kElementsBar && components) {
      // Works only if the components bar came earlier in sizingBars_; otherwise the elements bar
      // is docked on the left by itself.
      frame_.splitDockWidget(components, bar, Qt::Vertical);
    } else if (bar->BarId() == barid::kElementsBar) {
      frame_.addDockWidget(Qt::LeftDockWidgetArea, bar);
    } else {
      frame_.addDockWidget(Qt::RightDockWidgetArea, bar);
    }
    bar->show();
  }
  ApplySizes();
}

std::set<int> CDockLayout::ExistingIds() const {
  std::set<int> ids = {barid::kDockTop, barid::kDockBottom, barid::kDockLeft, barid::kDockRight};
  for (auto* tb : toolBars_) ids.insert(tb->BarId());
  // Without a status bar its id is left out, so a state is checked against the bars this frame
  // really has.
  if (statusBar_) ids.insert(barid::kStatusBar);
  for (auto* bar : sizingBars_) ids.insert(bar->BarId());
  return ids;
}

// Returns null for an id no bar has; Apply relies on that to skip such ids.
QWidget* CDockLayout::FindBar(int id) const {
  for (auto* tb : toolBars_)
    if (tb->BarId() == id) return tb;
  for (auto* bar : sizingBars_)
    if (bar->BarId() == id) return bar;
  if (statusBar_ && id == barid::kStatusBar) return statusBar_;
  return nullptr;
}

// Records come out in a fixed order: the four sides, toolbars, status bar, docking bars, then the
// frames of floating bars.
CIniDockState CDockLayout::Capture() const {
  CIniDockState state;
  if (QScreen* screen = QGuiApplication::primaryScreen()) state.screen = screen->size();

  // One record per side: the bars docked there, row by row.
  for (const Side& side : kSides) {
    CIniBarInfo dock;
    dock.barId = side.dockId;
    // Toolbars and docking bars of a side share this one list. Toolbars 10 and 11 in two rows and
    // a docking bar 20 give {0, 10, 0, 11, 0, 20, 0}; an empty side gives {0}.
    dock.bars.push_back(0);
    std::vector<CImageToolBar*> tbs;
    for (auto* tb : toolBars_)
      if (frame_.toolBarArea(tb) == side.toolArea && !tb->isFloating()) tbs.push_back(tb);
    // The frame's own order is the rows as Qt broke them; within a row, left to right.
    std::stable_sort(tbs.begin(), tbs.end(), [](auto* a, auto* b) {
      return a->geometry().top() != b->geometry().top() ? a->geometry().top() < b->geometry().top()
                                                        : a->geometry().left() < b->geometry().left();
    });
    for (size_t i = 0; i < tbs.size(); ++i) {
      // toolBarBreak tells of a break just before the toolbar; for the first one the opening 0
      // already stands.
      if (i > 0 && frame_.toolBarBreak(tbs[i])) dock.bars.push_back(0);
      dock.bars.push_back(tbs[i]->BarId());
    }
    if (!tbs.empty()) dock.bars.push_back(0);

    std::vector<CSizingBar*> docked;
    for (auto* bar : sizingBars_)
      if (!bar->isFloating() && frame_.dockWidgetArea(bar) == side.dockArea) docked.push_back(bar);
    // A column of bars on the left or right shares its x; one above the other by y.
    const bool vertical = side.dockArea == Qt::LeftDockWidgetArea || side.dockArea == Qt::RightDockWidgetArea;
    auto major = [vertical](const QWidget* w) {
      return vertical ? w->geometry().left() : w->geometry().top();
    };
    auto minor = [vertical](const QWidget* w) {
      return vertical ? w->geometry().top() : w->geometry().left();
    };
    std::stable_sort(docked.begin(), docked.end(), [&](auto* a, auto* b) {
      return major(a) != major(b) ? major(a) < major(b) : minor(a) < minor(b);
    });
    for (size_t i = 0; i < docked.size(); ++i) {
      // A changed major coordinate starts a new row. On the left, bars A at (0,0), B at (0,200)
      // and C at (150,0) are sorted A, B, C and written as {0, A, B, 0, C, 0}.
      if (i > 0 && major(docked[i]) != major(docked[i - 1])) dock.bars.push_back(0);
      dock.bars.push_back(docked[i]->BarId());
    }
    if (!docked.empty()) dock.bars.push_back(0);
    state.bars.push_back(dock);
  }

  auto sideOf = [this](CSizingBar* bar) {
    for (const Side& side : kSides)
      if (frame_.dockWidgetArea(bar) == side.dockArea) return side.dockId;
    // Left is the fallback when the frame reports none of the four areas for the bar.
    return static_cast<int>(barid::kDockLeft);
  };

  // One record per bar.
  for (auto* tb : toolBars_) {
    CIniBarInfo info;
    info.barId = tb->BarId();
    // A toolbar's own record carries just its visibility; its place is in the record of its side.
    info.visible = IsShown(tb);
    state.bars.push_back(info);
  }
  if (statusBar_) {
    CIniBarInfo info;
    info.barId = barid::kStatusBar;
    info.visible = IsShown(statusBar_);
    state.bars.push_back(info);
  }
  // Kept apart while the bars are walked, so that the frame records follow all the bar records.
  std::vector<CIniBarInfo> floatingFrames;
  for (auto* bar : sizingBars_) {
    CIniBarInfo info;
    info.barId = bar->BarId();
    info.visible = IsShown(bar);
    if (bar->isFloating()) {
      info.floating = true;
      // A square bar counts as horizontal: 200 by 200 does, 200 by 300 does not.
      info.horz = bar->width() >= bar->height();
      info.xPos = bar->x();
      info.yPos = bar->y();
      // Where it goes back to when docked again.
      info.docking = true;
      info.mruDockId = sideOf(bar);
      info.mruFloatX = bar->x();
      info.mruFloatY = bar->y();

      CIniBarInfo frame;
      frame.barId = barid::kDockFloat;
      frame.floating = true;
      frame.visible = info.visible;
      frame.horz = info.horz;
      frame.xPos = bar->x();
      frame.yPos = bar->y();
      // Each floating bar gets a frame of its own, even if several float side by side.
      frame.bars = {0, bar->BarId(), 0};
      floatingFrames.push_back(frame);
    }
    state.bars.push_back(info);
  }
  state.bars.insert(state.bars.end(), floatingFrames.begin(), floatingFrames.end());
  return state;
}

// Works in three passes over the records: docked sides, floating frames, then the bars' own
// records. The later passes override the earlier ones, so their order matters.
void CDockLayout::Apply(const CIniDockState& state, QSize screenNow) {
  auto scaled = [&](int x, int y) {
    return QPoint(Scale(x, state.screen.width(), screenNow.width()),
                  Scale(y, state.screen.height(), screenNow.height()));
  };
  // Bars already placed by a frame record, which the last pass must not move again from their own
  // record.
  std::set<int> floated;

  for (const auto& rec : state.bars) {
    // Floating dock bars wait for the second pass.
    if (!rec.IsDockBar() || rec.floating) continue;
    const Side* side = nullptr;
    for (const Side& s : kSides)
      if (s.dockId == rec.barId) side = &s;
    if (!side) continue;
    auto rows = SplitRows(rec.bars);

    // Toolbars: one line per row.
    bool firstLine = true;
    // The same rows are walked twice: the cast picks out the toolbars here and the docking bars in
    // the loop further down.
    for (const auto& row : rows) {
      bool lineStarted = false;
      for (int id : row) {
        auto* tb = qobject_cast<CImageToolBar*>(FindBar(id));
        if (!tb || !tb->isAreaAllowed(side->toolArea)) continue;
        // Must be read before removeToolBar, which hides the toolbar.
        const bool wasShown = IsShown(tb);
        frame_.removeToolBar(tb);
        // The break waits for the first toolbar a row really places, so a row holding only docking
        // bars leaves no empty line.
        if (!lineStarted && !firstLine) frame_.addToolBarBreak(side->toolArea);
        frame_.addToolBar(side->toolArea, tb);
        tb->setVisible(wasShown);
        lineStarted = true;
        firstLine = false;
      }
    }

    // Docking bars: one column (or line) per row, the bars of a row one after another.
    CSizingBar* previousRowFirst = nullptr;
    const Qt::Orientation across =
        (side->dockArea == Qt::LeftDockWidgetArea || side->dockArea == Qt::RightDockWidgetArea)
            ? Qt::Horizontal
            : Qt::Vertical;
    const Qt::Orientation along = across == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    for (const auto& row : rows) {
      CSizingBar* previous = nullptr;
      CSizingBar* rowFirst = nullptr;
      for (int id : row) {
        auto* bar = qobject_cast<CSizingBar*>(FindBar(id));
        // A bar that may not dock on this side stays where it was and does not become the
        // neighbour for the next one.
        if (!bar || !bar->isAreaAllowed(side->dockArea)) continue;
        bar->setFloating(false);
        if (previous) {
          frame_.splitDockWidget(previous, bar, along);
        } else if (previousRowFirst) {
          frame_.splitDockWidget(previousRowFirst, bar, across);
        } else {
          frame_.addDockWidget(side->dockArea, bar);
        }
        if (!rowFirst) rowFirst = bar;
        previous = bar;
      }
      // A row that placed no docking bar, such as one of toolbars, keeps the earlier row's first
      // bar as the one to split from.
      if (rowFirst) previousRowFirst = rowFirst;
    }
  }

  // Floating frames: each holds its bars at the frame's position.
  for (const auto& rec : state.bars) {
    if (!rec.IsDockBar() || !rec.floating) continue;
    for (int id : rec.bars) {
      auto* bar = qobject_cast<CSizingBar*>(FindBar(id));
      // Separators and toolbar ids in the list are passed over here.
      if (!bar) continue;
      bar->setFloating(true);
      bar->resize(bar->FloatSize());
      // A -1 in either coordinate is taken as no saved position, and the bar is not moved.
      if (rec.xPos != -1 && rec.yPos != -1) bar->move(scaled(rec.xPos, rec.yPos));
      floated.insert(id);
    }
  }

  // The bars' own records: shown or hidden, and floating where no frame record said so.
  for (const auto& rec : state.bars) {
    if (rec.IsDockBar()) continue;
    QWidget* w = FindBar(rec.barId);
    if (!w) continue;
    if (auto* bar = qobject_cast<CSizingBar*>(w); bar && rec.floating && !floated.count(rec.barId)) {
      bar->setFloating(true);
      bar->resize(bar->FloatSize());
      if (rec.xPos != -1 && rec.yPos != -1) bar->move(scaled(rec.xPos, rec.yPos));
    }
    // Set after placing, so the record decides whatever floating or docking did to the visibility.
    // For toolbars and the status bar this is all their own record does.
    w->setVisible(rec.visible);
  }
  // Has to follow the visibility above, because ApplySizes passes over hidden bars.
  ApplySizes();
}

void CDockLayout::ApplySizes() {
  QList<QDockWidget*> docks;
  QList<int> widths, heights;
  for (auto* bar : sizingBars_) {
    if (bar->isFloating()) {
      // resizeDocks arranges docked bars only, so a floating one is resized directly.
      bar->resize(bar->FloatSize());
      continue;
    }
    // A hidden bar takes no room, and asking for room for it takes it from its siblings.
    if (!IsShown(bar)) continue;
    const Qt::DockWidgetArea area = frame_.dockWidgetArea(bar);
    const QSize s = (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) ? bar->HorzSize()
                                                                                        : bar->VertSize();
    // The three lists run in parallel: entry i of widths and heights belongs to entry i of docks.
    docks << bar;
    widths << s.width();
    heights << s.height();
  }
  if (docks.isEmpty()) return;
  // resizeDocks handles one direction per call, so widths and heights go separately.
  frame_.resizeDocks(docks, widths, Qt::Horizontal);
  frame_.resizeDocks(docks, heights, Qt::Vertical);
}

void CDockLayout::RaiseFloatingBars() {
  for (auto* bar : sizingBars_) {
    if (!bar->isFloating() || !IsShown(bar)) continue;
    // A bar saved where no screen is now (a monitor since unplugged) comes back on one.
    if (QScreen* screen = QGuiApplication::screenAt(bar->geometry().center()); !screen) {
      // Only the bar's centre has to be on a screen; a bar partly outside stays put. A lost bar of
      // 300 by 200 goes to (959 - 149, 539 - 99) = (810, 440) when the primary screen offers 1920
      // by 1080 from the origin.
      if (QScreen* primary = QGuiApplication::primaryScreen())
        bar->move(primary->availableGeometry().center() - bar->rect().center());
    }
    bar->show();
    bar->raise();
  }
}

// Reads into a state of its own, so asking does not touch the bars.
bool CDockLayout::IsDockStateValid(const std::string& file) const {
  CIniDockState state;
  if (!state.LoadFromIni(file)) return false;
  return state.IsValidFor(ExistingIds());
}

bool CDockLayout::LoadLayout(const std::string& file) {
  CIniDockState state;
  // Both checks come before the first change, so a refused file leaves sizes and places as they
  // were.
  if (!state.LoadFromIni(file) || !state.IsValidFor(ExistingIds())) return false;
  // Must precede ApplySizes and Apply, which ask the bars for these sizes.
  for (auto* bar : sizingBars_) bar->LoadSizes(file);
  // No saved records: the default docking stays, with the sizes just read.
  if (state.bars.empty()) {
    ApplySizes();
    return true;
  }
  // Without a primary screen the saved size stands in for the present one, and Scale then leaves
  // the positions alone.
  QSize screenNow = state.screen;
  if (QScreen* screen = QGuiApplication::primaryScreen()) screenNow = screen->size();
  Apply(state, screenNow);
  return true;
}

bool CDockLayout::SaveLayout(const std::string& file) {
  bool ok = true;
  // SaveSizes stands left of && so that each bar is still saved after an earlier one failed; the
  // dock state below is written on the same terms.
  for (auto* bar : sizingBars_) ok = bar->SaveSizes(file) && ok;
  return Capture().SaveToIni(file) && ok;
}

}  // namespace pelio
