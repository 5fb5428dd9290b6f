/*
 * Gives a dock widget three remembered sizes, for horizontal docking, vertical docking and
 * floating, and stores them in an ini section named after the bar's id. SaveSizes first records
 * the current size in the slot that fits the bar's present state, then writes all three. LoadSizes
 * only fills the fields; it does not resize the bar.
 */
#include "shell/SizingBar.h"

#include <QFrame>
#include <QMainWindow>

#include "env/IniFile.h"
#include "env/StringUtil.h"

namespace pelio {

CSizingBar::CSizingBar(const QString& caption, QSize defaultSize, int barId, QWidget* parent)
    : QDockWidget(caption, parent),
      barId_(barId),
      szHorz_(defaultSize),
      szVert_(defaultSize),
      szFloat_(defaultSize) {
  // QMainWindow matches saved layouts to docks by object name, so each bar needs its own id and a
  // changed name loses its saved place.
  setObjectName(QStringLiteral("SCBar-%1").arg(barId));
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
              QDockWidget::DockWidgetFloatable);
}

void CSizingBar::SetView(QWidget* view, bool sunkenEdge) {
  view_ = view;
  // A view that is not a QFrame keeps its look, and sunkenEdge has no effect on it.
  if (auto* frame = qobject_cast<QFrame*>(view))
    frame->setFrameStyle(sunkenEdge ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
  setWidget(view);
}

void CSizingBar::SetSizes(QSize horz, QSize vert, QSize floating) {
  szHorz_ = horz;
  szVert_ = vert;
  szFloat_ = floating;
}

void CSizingBar::RememberCurrentSize() {
  // A bar that was never laid out has no size worth keeping.
  if (!isVisible()) return;
  if (isFloating()) {
    szFloat_ = size();
    return;
  }
  auto* frame = qobject_cast<QMainWindow*>(parentWidget());
  // Without a main window as parent the bar counts as docked left, so its size goes to szVert_.
  Qt::DockWidgetArea area = frame ? frame->dockWidgetArea(this) : Qt::LeftDockWidgetArea;
  if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
    szHorz_ = size();
  else
    szVert_ = size();
}

std::string CSizingBar::SectionName(int barId) {
  return Format("SCBar-%d", barId);
}

bool CSizingBar::LoadSizes(const std::string& file) {
  CIniFile ini;
  // Returns before any field is touched, so a failed load leaves the present sizes.
  if (!ini.LoadSection(file, SectionName(barId_))) return false;
  auto read = [&](const char* key, int current, int minimum) {
    int v = current;
    ini.GetInt(key, v, current);
    // A missing key keeps the current value, and a smaller one is raised: a stored width of 5
    // becomes kMinWidth if that is larger.
    return v < minimum ? minimum : v;
  };
  szHorz_ =
      QSize(read("sizeHorzCX", szHorz_.width(), kMinWidth), read("sizeHorzCY", szHorz_.height(), kMinHeight));
  szVert_ =
      QSize(read("sizeVertCX", szVert_.width(), kMinWidth), read("sizeVertCY", szVert_.height(), kMinHeight));
  szFloat_ = QSize(read("sizeFloatCX", szFloat_.width(), kMinWidth),
                   read("sizeFloatCY", szFloat_.height(), kMinHeight));
  return true;
}

bool CSizingBar::SaveSizes(const std::string& file) {
  // A hidden bar keeps the sizes it had, and those are written.
  RememberCurrentSize();
  CIniFile ini;
  ini.SetInt("sizeHorzCX", szHorz_.width());
  ini.SetInt("sizeHorzCY", szHorz_.height());
  ini.SetInt("sizeVertCX", szVert_.width());
  ini.SetInt("sizeVertCY", szVert_.height());
  ini.SetInt("sizeFloatCX", szFloat_.width());
  ini.SetInt("sizeFloatCY", szFloat_.height());
  return ini.SaveSection(file, SectionName(barId_));
}

}  // namespace pelio
