// The bar layout kept in PelioScene.ini: written on close, read back at the next start.
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include "AppTestSupport.h"
#include "shell/CommandIds.h"
#include "shell/ComponentsBar.h"
#include "shell/ElementsBar.h"
#include "shell/IniDockState.h"
#include "shell/MainFrame.h"
#include "shell/MainToolBar.h"
#include "shell/OperationBar.h"
#include "shell/PropertyBar.h"

using namespace pelio;

namespace {

using apptest::Editor;

// Replaces each occurrence of from in the settings file. The text must be present: otherwise a
// change in the file format would leave the file as it was, and the caller would test an unedited
// layout.
void ReplaceInFile(const apptest::SettingsFile& file, const QByteArray& from, const QByteArray& to) {
  QByteArray text = file.Read();
  QVERIFY2(text.contains(from), text.constData());
  text.replace(from, to);
  file.Write(text);
}

}  // namespace

// Several tests use two editors in turn on one settings file: the first saves its layout inside a
// block and is destroyed at the end of it, the second is built from what was written. The settings
// file must outlive both.
class LayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void firstRunHasTheDefaultDocking() {
    apptest::SettingsFile file;
    Editor e;
    QCOMPARE(e.frame.dockWidgetArea(e.frame.ComponentsBar()), Qt::LeftDockWidgetArea);
    QCOMPARE(e.frame.dockWidgetArea(e.frame.ElementsBar()), Qt::LeftDockWidgetArea);
    QCOMPARE(e.frame.dockWidgetArea(e.frame.PropertyBar()), Qt::RightDockWidgetArea);
    // The comparison is strict: the components bar has to end above the top of the elements bar,
    // so bars laid side by side or as tabs would fail.
    QVERIFY(e.frame.ComponentsBar()->geometry().bottom() < e.frame.ElementsBar()->geometry().top());
    QCOMPARE(e.frame.ComponentsBar()->windowTitle(), QStringLiteral("场景元件"));
    QCOMPARE(e.frame.ElementsBar()->windowTitle(), QStringLiteral("元件图库"));
    QCOMPARE(e.frame.PropertyBar()->windowTitle(), QStringLiteral("属性设置"));
    QVERIFY(e.frame.MainToolBar()->geometry().bottom() < e.frame.OperationBar()->geometry().top());
  }

  void savedFileHoldsSummaryRecordsAndSizes() {
    apptest::SettingsFile file;
    Editor e;
    QVERIFY(e.frame.Layout().SaveLayout(file.PathText()));
    const QString ini = QString::fromUtf8(file.Read());
    for (const char* section : {"[Summary]", "[SCBar-1000]", "[SCBar-1002]", "[SCBar-1004]", "[Bar0]"})
      QVERIFY2(ini.contains(QLatin1String(section)), section);
    CIniDockState state;
    QVERIFY(state.LoadFromIni(file.PathText()));
    // Without this check an empty list would let the loop below pass with nothing examined.
    QVERIFY(!state.bars.empty());
    // Numbered without gaps: every counted section is there and carries a BarID.
    for (size_t n = 0; n < state.bars.size(); ++n) {
      QVERIFY(ini.contains(QStringLiteral("[Bar%1]").arg(n)));
      QVERIFY(state.bars[n].barId != 0);
    }
    // Points into state.bars, so the vector must not change while it is used.
    const CIniBarInfo* left = nullptr;
    for (const auto& b : state.bars)
      if (b.barId == barid::kDockLeft) left = &b;
    QVERIFY(left);
    // The bars of a row stand between zeros, here the components bar before the elements bar, the
    // order in which they are docked one above the other.
    QCOMPARE(left->bars, (std::vector<int>{0, barid::kComponentsBar, barid::kElementsBar, 0}));
  }

  void hiddenBarStaysHiddenAndFloatingBarFloatsAgain() {
    apptest::SettingsFile file;
    {
      Editor e;
      e.frame.ElementsBar()->hide();
      e.frame.PropertyBar()->setFloating(true);
      e.frame.PropertyBar()->move(300, 200);
      // Lets the floating and the move take effect before the positions are saved.
      QCoreApplication::processEvents();
      QVERIFY(e.frame.Layout().SaveLayout(file.PathText()));
    }
    QVERIFY(file.Read().contains("Visible=0"));
    Editor again;
    QVERIFY(!CDockLayout::IsShown(again.frame.ElementsBar()));
    QVERIFY(CDockLayout::IsShown(again.frame.ComponentsBar()));
    QVERIFY(again.frame.PropertyBar()->isFloating());
    QCOMPARE(again.frame.PropertyBar()->pos(), QPoint(300, 200));
    QCOMPARE(again.frame.dockWidgetArea(again.frame.ComponentsBar()), Qt::LeftDockWidgetArea);
  }

  void aBarKeepsItsWidthWhenItsSiblingIsHidden() {
    apptest::SettingsFile file;
    {
      Editor e;
      e.frame.ElementsBar()->hide();
      e.frame.resizeDocks({e.frame.ComponentsBar()}, {397}, Qt::Horizontal);
      QCoreApplication::processEvents();
      // Makes sure that the dock really took 397 pixels; otherwise the comparisons after the
      // restart would look for a width that never existed.
      QCOMPARE(e.frame.ComponentsBar()->width(), 397);
      e.frame.SavePlacement();
    }
    QVERIFY(file.Read().contains("sizeVertCX=397"));
    Editor again;
    QVERIFY(!CDockLayout::IsShown(again.frame.ElementsBar()));
    QCOMPARE(again.frame.ComponentsBar()->width(), 397);
  }

  void hiddenToolbarAndStatusBarStayHidden() {
    apptest::SettingsFile file;
    {
      Editor e;
      e.frame.OperationBar()->hide();
      e.frame.statusBar()->hide();
      QVERIFY(e.frame.Layout().SaveLayout(file.PathText()));
    }
    Editor again;
    QVERIFY(!CDockLayout::IsShown(again.frame.OperationBar()));
    QVERIFY(!CDockLayout::IsShown(again.frame.statusBar()));
    // Shows that the hidden state is kept for each bar by itself and does not spread to the other
    // toolbar.
    QVERIFY(CDockLayout::IsShown(again.frame.MainToolBar()));
  }

  void unknownBarIdIgnoresTheWholeLayout() {
    apptest::SettingsFile file;
    {
      Editor e;
      // The saved layout differs from the default on purpose: a hidden bar and a floating one make
      // it visible below whether any part of the file was taken.
      e.frame.ElementsBar()->hide();
      e.frame.PropertyBar()->setFloating(true);
      QVERIFY(e.frame.Layout().SaveLayout(file.PathText()));
    }
    // Some record names the elements bar; make it a bar the frame does not have, and
    // give the property bar a size that must not be taken either.
    ReplaceInFile(file, "BarID=1002", "BarID=1234");
    // The property bar's default is 290 by 600, so 444 would show up in HorzSize() if the sizes
    // were read in spite of the unknown bar.
    ReplaceInFile(file, "sizeHorzCX=290", "sizeHorzCX=444");
    Editor again;
    // False reports that the layout was refused; the bars then stand as on a first run.
    QVERIFY(!again.frame.RestoreLayout());
    QVERIFY(CDockLayout::IsShown(again.frame.ElementsBar()));
    QVERIFY(!again.frame.PropertyBar()->isFloating());
    QCOMPARE(again.frame.PropertyBar()->HorzSize(), QSize(290, 600));
  }

  void sizesBelowTheMinimumComeBackAsTheMinimum() {
    apptest::SettingsFile file;
    file.Write(
        "[SCBar-1000]\nsizeHorzCX=5\nsizeHorzCY=6\nsizeVertCX=7\nsizeVertCY=250\nsizeFloatCX="
        "abc\nsizeFloatCY=-4\n");
    Editor e;
    CSizingBar* bar = e.frame.ComponentsBar();
    QCOMPARE(bar->HorzSize(), QSize(CSizingBar::kMinWidth, CSizingBar::kMinHeight));
    // Each number is limited by itself: the width 7 is raised to the minimum, while the height 250
    // beside it is kept.
    QCOMPARE(bar->VertSize(), QSize(CSizingBar::kMinWidth, 250));
    QCOMPARE(bar->FloatSize(), QSize(160, CSizingBar::kMinHeight));  // "abc" keeps the current size
  }

  void dockStateValidity() {
    CIniDockState state;
    const std::set<int> ids = {1000, 1002, 1004, barid::kDockLeft};
    QVERIFY(state.IsValidFor(ids));  // no records at all
    CIniBarInfo dock;
    dock.barId = barid::kDockLeft;
    // 0x10000 | 1002 is 66538, which is not in ids. The record is still valid, so the lookup has
    // to go by the low 16 bits, 1002.
    dock.bars = {0, 1000, 0x10000 | 1002, 0};
    state.bars.push_back(dock);
    QVERIFY(state.IsValidFor(ids));
    CIniBarInfo floatingFrame;
    floatingFrame.barId = barid::kDockFloat;  // the floating frame's own id is not looked up
    floatingFrame.floating = true;
    floatingFrame.bars = {0, 1004, 0};
    state.bars.push_back(floatingFrame);
    QVERIFY(state.IsValidFor(ids));
    // The id of the floating frame is exempt, but the bars inside it are not: 1006 is unknown and
    // makes the whole state invalid.
    state.bars.back().bars = {0, 1006, 0};
    QVERIFY(!state.IsValidFor(ids));
    // Takes the bad record out again, so that the last check can fail because of the stranger
    // alone.
    state.bars.pop_back();
    CIniBarInfo stranger;
    stranger.barId = 1234;
    state.bars.push_back(stranger);
    QVERIFY(!state.IsValidFor(ids));
  }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
