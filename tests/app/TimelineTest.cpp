// The timeline on a real document inside the main frame: painting from the scroll
// position, pointer and keys in the grid (time, selection, keyframe drags with Alt for a
// copy), the buttons and the menu, the layer list following the grid, drops, and every
// edit held off while the action is previewed.
#include <QApplication>
#include <QBitmap>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "AppTestSupport.h"
#include "canvas/PelioSceneView.h"
#include "document/UndoManager.h"
#include "model/ElementsLibrary.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/FlatButton.h"
#include "shell/QtText.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"
#include "timeline/FrameView.h"
#include "timeline/FrameWin.h"
#include "timeline/LayerView.h"
#include "timeline/TimelineCommands.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelinePictures.h"

using namespace pelio;
using namespace pelio::timeline;
using apptest::Editor;
using apptest::SmallScene;

namespace {

// The editor with the small scene's action selected: its rows are c, b, a.
struct Timeline {
  apptest::SettingsFile file;
  Editor e;
  SmallScene s{e.Doc()};
  CFrameWin* win = e.frame.FrameWin();
  CFrameView* grid = win->Grid();
  CLayerView* layers = e.frame.LayerView();

  Timeline() {
    e.Doc().SelectObject(s.action);
    QCoreApplication::processEvents();
  }
  ~Timeline() { e.Doc().SetModifiedFlag(false); }

  CUndoManager& Undo() { return *e.Doc().GetUndoManager(); }
  // A point in unit u's column of row r (or of the ruler for r = -1), scroll position 0.
  static QPoint Cell(int u, int r) { return {u * kUnitWidth + 4, r < 0 ? 12 : RowTop(0, r) + 12}; }
  QImage GridShot() { return grid->grab().toImage(); }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(grid, Qt::LeftButton, mods, from);
    QTest::mouseMove(grid, (from + to) / 2);
    QTest::mouseMove(grid, to);
    QTest::mouseRelease(grid, Qt::LeftButton, mods, to);
  }
  // The command ids of the grid's menu for the current state.
  QList<int> MenuIds() {
    QList<int> ids;
    if (std::unique_ptr<QMenu> menu = grid->BuildContextMenu())
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) ids << a->data().toInt();
    return ids;
  }
};

QRgb Rgb(const QColor& c) {
  return c.rgb();
}

}  // namespace

class TimelineTest : public QObject {
  Q_OBJECT
 private slots:
  void scrollPositionEightyStartsTheRulerAtUnitTen() {
    Timeline t;
    const QImage atZero = t.GridShot();
    t.win->HorzScrollBar()->setValue(80);
    QCOMPARE(UnitAt(t.grid->HorzScroll(), 0), 10);
    const QImage atEighty = t.GridShot();
    // The ruler (ticks and numbers 10, 15, 20 ...) is the one at 0 moved left by 80.
    const int w = atZero.width();
    QVERIFY(w > 200);
    for (int y = 0; y <= kRulerHeight; ++y)
      for (int x = 0; x + 80 < w - 8; ++x)
        QCOMPARE(atEighty.pixel(x, y), atZero.pixel(x + 80, y));
    // Painting starts at whole units: 83 draws what 80 does.
    t.win->HorzScrollBar()->setValue(83);
    QCOMPARE(t.GridShot(), atEighty);
  }

  void theWindowLaysOutItsChildrenAndScrollSizes() {
    Timeline t;
    const QRect c = t.win->contentsRect();
    const int vw = t.win->VertScrollBar()->width();
    const int hh = t.win->StripHeight();
    QVERIFY(hh >= 18);  // room for the 16-pixel buttons one pixel below the strip's top
    const int a = c.width() - vw;
    const int b = c.height() - hh;
    auto at = [&c](const QWidget* w) { return w->geometry().translated(-c.topLeft()); };
    QCOMPARE(at(t.grid), QRect(0, 0, a, b));
    QCOMPARE(at(t.win->VertScrollBar()), QRect(a, kRulerHeight, vw, b - kRulerHeight));
    QCOMPARE(at(t.win->KeyFrameButton()), QRect(4, b + 1, 16, 16));
    QCOMPARE(at(t.win->TweenButton()), QRect(24, b + 1, 16, 16));
    QCOMPARE(at(t.win->HorzScrollBar()), QRect(46, b, a - 46, hh));
    QCOMPARE(at(t.win->Filler(0)), QRect(0, b, 46, hh));
    QCOMPARE(at(t.win->Filler(1)), QRect(a, 0, vw, kRulerHeight));
    QCOMPARE(at(t.win->Filler(2)), QRect(a, b, vw, hh));
    // Scroll sizes: 4800 wide, three rows of 18 and 42 more high; pages of the client
    // width and one row; lines of 40 and 18.
    QCOMPARE(t.win->HorzScrollBar()->maximum(), kGridWidth - a);
    QCOMPARE(t.win->HorzScrollBar()->pageStep(), a);
    QCOMPARE(t.win->HorzScrollBar()->singleStep(), 40);
    QCOMPARE(t.win->VertScrollBar()->maximum(), std::max(0, 3 * 18 + 42 - b));
    QCOMPARE(t.win->VertScrollBar()->pageStep(), 18);
    QCOMPARE(t.win->VertScrollBar()->singleStep(), 18);
    // The layer list's footer band lines up with the strip below the grid.
    const QImage list = t.layers->viewport()->grab().toImage();
    QCOMPARE(list.height(), c.height());
    QCOMPARE(list.pixel(10, list.height() - hh), Rgb(colour::kLightLine));
    QCOMPARE(list.pixel(10, list.height() - hh + 1), Rgb(colour::kBand));
    QCOMPARE(list.pixel(10, list.height() - hh - 1), Rgb(colour::kBackground));
  }

  void clicksAndDragsSetTheTimeAndTheImage() {
    Timeline t;
    QTest::mouseClick(t.grid, Qt::LeftButton, {}, QPoint(13, 10));
    QCOMPARE(t.s.action->CurrentTime(), 1);
    QTest::mouseClick(t.grid, Qt::LeftButton, {}, Timeline::Cell(7, 1));
    QCOMPARE(t.s.action->CurrentTime(), 7);
    QCOMPARE(t.s.action->GetSelection(), std::vector<CSceneImage*>{t.s.b});
    QCOMPARE(t.e.Doc().GetCurrentObject(), t.s.b);
    // A drag carries the time and the selection with it; below the rows nothing happens.
    t.Drag(Timeline::Cell(2, 0), Timeline::Cell(30, 2));
    QCOMPARE(t.s.action->CurrentTime(), 30);
    QCOMPARE(t.s.action->GetSelection(), std::vector<CSceneImage*>{t.s.a});
    QTest::mouseClick(t.grid, Qt::LeftButton, {}, Timeline::Cell(50, 3));
    QCOMPARE(t.s.action->CurrentTime(), 30);
    QCOMPARE(t.Undo().CanUndo(), true);  // the scene's own building
    const int steps = t.Undo().UndoStepCount();
    t.Drag(Timeline::Cell(3, 0), Timeline::Cell(9, 0));
    QCOMPARE(t.Undo().UndoStepCount(), steps);  // picking the time records nothing
  }

  void aTweenFromTwoToSixShowsDashesInThreeToFive() {
    Timeline t;
    t.s.c->AddKeyFrame(2)->SetAnimate(true);
    t.s.c->AddKeyFrame(6);
    t.s.action->SetCurrentTime(40);
    const QImage shot = t.GridShot();
    const int dashY = RowTop(0, 0) + 13;
    const QRgb black = qRgb(0, 0, 0);
    for (int u : {3, 4, 5}) {
      for (int x = u * 8 + 2; x < u * 8 + 7; ++x) QCOMPARE(shot.pixel(x, dashY), black);
      QCOMPARE(shot.pixel(u * 8 + 7, dashY), Rgb(colour::kSpan));
    }
    QCOMPARE(shot.pixel(1 * 8 + 4, dashY), Rgb(colour::kSpan));  // no tween before 2
    QCOMPARE(shot.pixel(7 * 8 + 4, dashY), Rgb(colour::kBackground));  // after the span
    // The marks at 2 and 6: 5 x 5 discs without their corners.
    QCOMPARE(shot.pixel(2 * 8 + 4, RowTop(0, 0) + 12), black);
    QCOMPARE(shot.pixel(6 * 8 + 2, RowTop(0, 0) + 10), Rgb(colour::kSpan));
    QCOMPARE(shot.pixel(6 * 8 + 3, RowTop(0, 0) + 10), black);
    // Row b has no span past unit 0; unit 5 is a fifth column; the ruler band.
    QCOMPARE(shot.pixel(5 * 8 + 4, RowTop(0, 1) + 5), Rgb(colour::kFifthColumn));
    QCOMPARE(shot.pixel(4 * 8 + 4, RowTop(0, 1) + 5), Rgb(colour::kBackground));
    QCOMPARE(shot.pixel(3 * 8 + 4, 14), Rgb(colour::kBand));
  }

  void theCursorAndTheSelectedCell() {
    Timeline t;
    t.s.action->SelectImage(t.s.b, true);
    t.s.action->SetCurrentTime(4);
    const QImage shot = t.GridShot();
    const int x = 4 * 8;
    QCOMPARE(shot.pixel(x, 2), Rgb(colour::kCursor));
    QCOMPARE(shot.pixel(x + 8, 23), Rgb(colour::kCursor));
    QCOMPARE(shot.pixel(x + 2, 12), Rgb(colour::kCursorHead));
    QCOMPARE(shot.pixel(x + 4, shot.height() - 1), Rgb(colour::kCursor));
    // Row b (index 1) holds the selected cell, nine pixels wide, eighteen high.
    QCOMPARE(shot.pixel(x + 1, RowTop(0, 1)), Rgb(colour::kSelectedCell));
    QCOMPARE(shot.pixel(x + 8, RowTop(0, 1) + 16), Rgb(colour::kSelectedCell));
    QCOMPARE(shot.pixel(x + 1, RowTop(0, 0) + 5) == Rgb(colour::kSelectedCell), false);
    // While the grid is dragged the head is a line only.
    QTest::mousePress(t.grid, Qt::LeftButton, {}, Timeline::Cell(4, -1));
    QVERIFY(t.grid->IsDragging());
    const QImage dragging = t.GridShot();
    QTest::mouseRelease(t.grid, Qt::LeftButton, {}, Timeline::Cell(4, -1));
    QVERIFY(!t.grid->IsDragging());
    QCOMPARE(dragging.pixel(x + 2, 12), Rgb(colour::kBand));
    QCOMPARE(dragging.pixel(x + 4, 12), Rgb(colour::kCursor));
  }

  void buttonPicturesAreReadWhenThePaneIsFirstPainted() {
    // The picture a button shows, as its own paint would take it.
    auto picture = [](CFlatButton* b) { return b->icon().pixmap(b->iconSize(), QIcon::Normal).toImage(); };
    auto expected = [](ButtonPicture p) {
      QPixmap masked = TimelinePicture(p, 1.0);
      masked.setMask(masked.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
      return masked.toImage();
    };
    CFrameWin win;
    win.resize(300, 120);
    CFlatButton* key = win.KeyFrameButton();
    CFlatButton* tween = win.TweenButton();
    // Tips and enabled states are there at once; the pictures wait for the pane's paint.
    QVERIFY(key->toolTip().contains(Q(CTimelineCommands::InitialKeyFrameButton().tip)));
    QCOMPARE(key->isEnabled(), CTimelineCommands::InitialKeyFrameButton().enabled);
    QVERIFY(key->icon().isNull());
    QVERIFY(tween->icon().isNull());
    const QImage shot = win.grab().toImage();
    QCOMPARE(picture(key), expected(CTimelineCommands::InitialKeyFrameButton().normal));
    QCOMPARE(picture(tween), expected(CTimelineCommands::InitialTweenButton().normal));
    // The first paint already carries them: it is what every later one shows.
    QCOMPARE(shot, win.grab().toImage());
    // Once painted, a new state changes the picture straight away.
    Timeline t;
    t.s.action->SelectImage(t.s.c, true);
    t.s.c->AddKeyFrame(10);
    t.win->grab();
    const ButtonState now = CTimelineCommands::KeyFrameButton(t.e.Doc());
    QCOMPARE(picture(t.win->KeyFrameButton()), expected(now.normal));
    t.s.action->SetCurrentTime(5);
    const ButtonState later = CTimelineCommands::KeyFrameButton(t.e.Doc());
    QVERIFY(later.normal != now.normal);
    QCOMPARE(picture(t.win->KeyFrameButton()), expected(later.normal));
  }

  void buttonsAndMenuFollowTheTimeAndTheImage() {
    Timeline t;
    CFlatButton* key = t.win->KeyFrameButton();
    CFlatButton* tween = t.win->TweenButton();
    t.s.action->SelectImage(t.s.c, true);
    // At time 0: no keyframe command anywhere.
    QVERIFY(!key->isEnabled());
    QVERIFY(key->toolTip().contains(Q(str::TimelineKeyFrameTip)));
    QVERIFY(!tween->isEnabled());
    QVERIFY(!t.MenuIds().contains(cmd::kKeyFrame));
    QVERIFY(!t.MenuIds().contains(cmd::kRemoveKeyFrame));
    t.s.c->AddKeyFrame(10);
    QVERIFY(tween->isEnabled());
    QVERIFY(tween->toolTip().contains(Q(str::TimelineCreateTweenTip)));
    QCOMPARE(t.MenuIds(), (QList<int>{cmd::kTween}));
    // At 5, inside the segment 0..10.
    t.s.action->SetCurrentTime(5);
    QVERIFY(key->isEnabled());
    QVERIFY(key->toolTip().contains(Q(str::TimelineAddKeyFrameTip)));
    QCOMPARE(t.MenuIds(), (QList<int>{cmd::kKeyFrame, cmd::kTween}));
    QTest::mouseClick(tween, Qt::LeftButton);
    QVERIFY(t.s.c->CanDeleteTween(5));
    QVERIFY(tween->toolTip().contains(Q(str::TimelineDeleteTweenTip)));
    QCOMPARE(t.MenuIds(), (QList<int>{cmd::kKeyFrame, cmd::kDeleteTween}));
    // The keyframe button adds a keyframe and the image is shown from it at once.
    t.s.c->FindKeyFrame(10)->SetLeft(t.s.c->FindKeyFrame(0)->GetLeft() + 100);
    t.s.action->SetCurrentTime(6);
    t.s.action->SetCurrentTime(5);
    const int before = t.s.c->GetCurrentState().GetLeft();
    QTest::mouseClick(key, Qt::LeftButton);
    QVERIFY(t.s.c->HasKeyFrameAt(5));
    QCOMPARE(t.s.c->GetCurrentState().GetLeft(), t.s.c->FindKeyFrame(5)->GetLeft());
    QVERIFY(t.s.c->GetCurrentState().GetLeft() != before);
    QVERIFY(key->toolTip().contains(Q(str::TimelineDeleteKeyFrameTip)));
    QCOMPARE(t.MenuIds(), (QList<int>{cmd::kRemoveKeyFrame, cmd::kTween}));
    QTest::mouseClick(key, Qt::LeftButton);
    QVERIFY(!t.s.c->HasKeyFrameAt(5));
    // Without a selected image both buttons rest.
    t.s.action->ClearSelection();
    QVERIFY(!key->isEnabled());
    QVERIFY(!tween->isEnabled());
    QVERIFY(t.MenuIds().isEmpty());
  }

  void theRightButtonOpensTheMenuAtTheCellUnderIt() {
    Timeline t;
    t.s.b->AddKeyFrame(20);
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) shown << a->text();
      menu->close();
    });
    QTest::mouseClick(t.grid, Qt::RightButton, {}, Timeline::Cell(20, 1));
    QCOMPARE(t.s.action->CurrentTime(), 20);
    QCOMPARE(t.s.action->GetSelection(), std::vector<CSceneImage*>{t.s.b});
    QCOMPARE(shown, (QStringList{Q(str::TimelineDeleteKeyFrameMenu)}));
  }

  void draggingAKeyFrameMovesItAsOneStep() {
    Timeline t;
    t.s.c->AddKeyFrame(10);
    t.s.c->AddKeyFrame(15);
    const int steps = t.Undo().UndoStepCount();
    t.Drag(Timeline::Cell(10, 0), Timeline::Cell(20, 0));
    QVERIFY(t.s.c->HasKeyFrameAt(20));
    QVERIFY(!t.s.c->HasKeyFrameAt(10));
    QCOMPARE(t.Undo().UndoStepCount(), steps + 1);
    QCOMPARE(t.s.action->CurrentTime(), 20);
    t.e.frame.OnCommand(cmd::kUndo);
    QVERIFY(t.s.c->HasKeyFrameAt(10));
    QVERIFY(!t.s.c->HasKeyFrameAt(20));
    QCOMPARE(t.Undo().UndoStepCount(), steps);

    // Refused: onto time 0, onto another keyframe, past the last unit (the pointer held
    // beyond the grid's right edge); nothing recorded.
    t.Drag(Timeline::Cell(10, 0), Timeline::Cell(0, 0));
    t.Drag(Timeline::Cell(10, 0), Timeline::Cell(15, 0));
    t.win->HorzScrollBar()->setValue(t.win->HorzScrollBar()->maximum());
    const QPoint end(t.grid->width() + 40, Timeline::Cell(0, 0).y());
    QVERIFY(UnitAt(t.grid->HorzScroll(), end.x()) >= kTimeUnits);
    t.win->HorzScrollBar()->setValue(0);
    QTest::mousePress(t.grid, Qt::LeftButton, {}, Timeline::Cell(10, 0));
    t.win->HorzScrollBar()->setValue(t.win->HorzScrollBar()->maximum());
    QTest::mouseMove(t.grid, end);
    QTest::mouseRelease(t.grid, Qt::LeftButton, {}, end);
    t.win->HorzScrollBar()->setValue(0);
    QCOMPARE(t.Undo().UndoStepCount(), steps);
    QVERIFY(t.s.c->HasKeyFrameAt(10));
    QVERIFY(t.s.c->HasKeyFrameAt(15));
    QCOMPARE(t.s.c->KeyFrameCount(), 3);

    // The keyframe at 0 stays; a drag from it only picks the time.
    t.Drag(Timeline::Cell(0, 0), Timeline::Cell(7, 0));
    QCOMPARE(t.s.action->CurrentTime(), 7);
    QCOMPARE(t.Undo().UndoStepCount(), steps);
  }

  void aDragOutlivesTheModelItWasOn() {
    // The image goes away mid-drag (an undo of its addition), then the whole project.
    Timeline t;
    t.s.c->AddKeyFrame(10);
    QTest::mousePress(t.grid, Qt::LeftButton, {}, Timeline::Cell(10, 0));
    QTest::mouseMove(t.grid, Timeline::Cell(14, 0));
    t.s.action->RemoveImage(t.s.c);
    QTest::mouseMove(t.grid, Timeline::Cell(16, 0));
    (void)t.GridShot();
    QTest::mouseRelease(t.grid, Qt::LeftButton, {}, Timeline::Cell(16, 0));
    QVERIFY(!t.s.c->HasKeyFrameAt(16));
    t.s.b->AddKeyFrame(10);
    QTest::mousePress(t.grid, Qt::LeftButton, {}, Timeline::Cell(10, 0));
    QTest::mouseMove(t.grid, Timeline::Cell(14, 0));
    t.e.Doc().DeleteContents();
    QTest::mouseMove(t.grid, Timeline::Cell(16, 0));
    (void)t.GridShot();
    (void)t.layers->viewport()->grab();
    QTest::mouseRelease(t.grid, Qt::LeftButton, {}, Timeline::Cell(16, 0));
    QVERIFY(!t.grid->IsDragging());
    QVERIFY(!t.win->KeyFrameButton()->isEnabled());
  }

  void altDragCopiesAKeyFrame() {
    Timeline t;
    CKeyFrame* source = t.s.c->AddKeyFrame(10);
    source->SetVisible(false);
    t.Drag(Timeline::Cell(10, 0), Timeline::Cell(25, 0), Qt::AltModifier);
    QVERIFY(t.s.c->HasKeyFrameAt(10));
    QVERIFY(t.s.c->HasKeyFrameAt(25));
    QVERIFY(!t.s.c->FindKeyFrame(25)->GetVisible());
    // Time 0 can be copied.
    t.Drag(Timeline::Cell(0, 0), Timeline::Cell(30, 0), Qt::AltModifier);
    QVERIFY(t.s.c->HasKeyFrameAt(30));
    QVERIFY(t.s.c->FindKeyFrame(30)->GetVisible());
    t.e.frame.OnCommand(cmd::kUndo);
    QVERIFY(!t.s.c->HasKeyFrameAt(30));
  }

  void keysMoveTheTimeToggleKeyFramesAndThePreview() {
    Timeline t;
    t.s.a->AddKeyFrame(40);
    t.s.action->SelectImage(t.s.c, true);
    t.grid->setFocus();
    QTest::keyClick(t.grid, Qt::Key_Right);
    QTest::keyClick(t.grid, Qt::Key_Right);
    QCOMPARE(t.s.action->CurrentTime(), 2);
    QTest::keyClick(t.grid, Qt::Key_Left);
    QCOMPARE(t.s.action->CurrentTime(), 1);
    QTest::keyClick(t.grid, Qt::Key_End);
    QCOMPARE(t.s.action->CurrentTime(), 40);
    QTest::keyClick(t.grid, Qt::Key_F6);
    QVERIFY(t.s.c->HasKeyFrameAt(40));
    QTest::keyClick(t.grid, Qt::Key_Delete);
    QVERIFY(!t.s.c->HasKeyFrameAt(40));
    QTest::keyClick(t.grid, Qt::Key_F6);
    QTest::keyClick(t.grid, Qt::Key_F6);
    QVERIFY(!t.s.c->HasKeyFrameAt(40));
    QTest::keyClick(t.grid, Qt::Key_Home);
    QCOMPARE(t.s.action->CurrentTime(), 0);
    QTest::keyClick(t.grid, Qt::Key_Left);
    QCOMPARE(t.s.action->CurrentTime(), 0);
    QTest::keyClick(t.grid, Qt::Key_F6);  // never at time 0
    QCOMPARE(t.s.c->KeyFrameCount(), 1);
    // The cursor stays in sight.
    for (int i = 0; i < 300; ++i) QTest::keyClick(t.grid, Qt::Key_Right);
    const int first = FirstUnit(t.grid->HorzScroll());
    QVERIFY(300 >= first && 300 < first + t.grid->width() / kUnitWidth);

    // Space starts and stops the preview as the menu command does.
    QTest::keyClick(t.grid, Qt::Key_Space);
    QVERIFY(t.s.action->IsPlaying());
    QVERIFY(t.e.frame.Canvas()->TimeTimer()->isActive());
    QTest::keyClick(t.grid, Qt::Key_Space);
    QVERIFY(!t.s.action->IsPlaying());
  }

  void editsAreHeldOffWhileTheActionPlays() {
    Timeline t;
    t.s.c->AddKeyFrame(10);
    t.s.action->SelectImage(t.s.c, true);
    t.s.action->SetCurrentTime(5);
    QVERIFY(t.win->KeyFrameButton()->isEnabled());
    t.e.frame.OnCommand(cmd::kPreview);
    QVERIFY(t.s.action->IsPlaying());
    const int steps = t.Undo().UndoStepCount();
    QVERIFY(!t.win->KeyFrameButton()->isEnabled());
    QVERIFY(!t.win->TweenButton()->isEnabled());
    QVERIFY(t.MenuIds().isEmpty());
    QVERIFY(!CTimelineCommands::ToggleKeyFrame(t.e.Doc()));
    QVERIFY(!CTimelineCommands::ToggleTween(t.e.Doc()));
    t.grid->setFocus();
    QTest::keyClick(t.grid, Qt::Key_F6);
    t.s.action->SetCurrentTime(10);
    QTest::keyClick(t.grid, Qt::Key_Delete);
    t.Drag(Timeline::Cell(10, 0), Timeline::Cell(20, 0));
    t.layers->setFocus();
    QTest::keyClick(t.layers, Qt::Key_Delete);
    QCOMPARE(t.Undo().UndoStepCount(), steps);
    QVERIFY(t.s.c->HasKeyFrameAt(10));
    QVERIFY(!t.s.c->IsDeleted());
    t.e.frame.OnCommand(cmd::kPreview);
    QVERIFY(!t.s.action->IsPlaying());
    QVERIFY(t.win->KeyFrameButton()->isEnabled());
  }

  void theRulerTellsTheTimeInSeconds() {
    QCOMPARE(SecondsText(1, 100), QStringLiteral("0.1 秒"));
    QCOMPARE(SecondsText(10, 100), QStringLiteral("1 秒"));
    QCOMPARE(SecondsText(599, 15), QStringLiteral("8.985 秒"));
    QCOMPARE(SecondsText(3, 10), QStringLiteral("0.03 秒"));
    QCOMPARE(SecondsText(599, 2000000000), QStringLiteral("1198000000 秒"));
    Timeline t;
    t.s.action->SetAnimationInterval(250);
    QHelpEvent help(QEvent::ToolTip, QPoint(13 + 8 * 4, 10), t.grid->mapToGlobal(QPoint(13 + 8 * 4, 10)));
    QCoreApplication::sendEvent(t.grid, &help);
    QCOMPARE(QToolTip::text(), QStringLiteral("1.25 秒"));
    QToolTip::hideText();
  }

  void theLayerListSelectsAndFollowsTheGrid() {
    Timeline t;
    const Point o = t.e.Doc().GetDesignOrigin();
    t.s.a->MoveTo(o.x + 200, o.y + 150);
    t.s.action->SelectImage(t.s.c, true);
    QWidget* port = t.layers->viewport();
    QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(30, RowTop(0, 2) + 5));
    QCOMPARE(t.s.action->GetSelection(), std::vector<CSceneImage*>{t.s.a});
    QCOMPARE(t.s.action->GetPrimary(), t.s.a);
    QCoreApplication::processEvents();
    // The dark row in the list and the red handles on the canvas.
    const QImage list = port->grab().toImage();
    QCOMPARE(list.pixel(30, RowTop(0, 2) + 8), Rgb(colour::kSelectedRow));
    QCOMPARE(list.pixel(30, RowTop(0, 0) + 8), Rgb(colour::kBand));
    const QImage canvas = t.e.frame.Canvas()->viewport()->grab().toImage();
    const Rect r = t.s.a->GetViewRect();
    const Rect rc = t.s.c->GetViewRect();
    QCOMPARE(canvas.pixel(r.right + 2, r.bottom + 2), qRgb(255, 0, 0));
    QVERIFY(canvas.pixel(rc.right + 2, rc.bottom + 2) != qRgb(255, 0, 0));
    // Up from the first row goes to the last, down from the last to the first.
    t.layers->setFocus();
    QTest::keyClick(t.layers, Qt::Key_Down);
    QCOMPARE(t.s.action->GetPrimary(), t.s.c);
    QTest::keyClick(t.layers, Qt::Key_Up);
    QCOMPARE(t.s.action->GetPrimary(), t.s.a);
    QTest::keyClick(t.layers, Qt::Key_Up);
    QCOMPARE(t.s.action->GetPrimary(), t.s.b);
  }

  void scrollingTheGridDownScrollsTheLayerList() {
    Timeline t;
    for (int i = 0; i < 12; ++i) t.s.action->AddImage(t.s.picture)->SetName("more" + std::to_string(i));
    QCoreApplication::processEvents();
    QScrollBar* bar = t.win->VertScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(bar->value(), kRowPitch);
    QCOMPARE(t.layers->FirstRow(), 1);
    // The top row of both panes is the second image.
    CSceneImage* second = t.s.action->ImageAt(1);
    QCOMPARE(t.layers->ImageAt(RowTop(0, 0) + 5), second);
    QTest::mouseClick(t.grid, Qt::LeftButton, {}, Timeline::Cell(3, 0));
    QCOMPARE(t.s.action->GetPrimary(), second);
    const QImage list = t.layers->viewport()->grab().toImage();
    QCOMPARE(list.pixel(30, RowTop(0, 0) + 8), Rgb(colour::kSelectedRow));
    // The wheel over either pane moves the same scroll bar.
    QWheelEvent wheel(QPointF(20, 40), t.layers->viewport()->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(t.layers->viewport(), &wheel);
    QCOMPARE(bar->value(), 4 * kRowPitch);
    QCOMPARE(t.layers->FirstRow(), 4);
  }

  void theLayerListDeletesOneImageAndOffersTheImageMenu() {
    Timeline t;
    t.s.action->SelectImage(t.s.c, true);
    auto enabled = [&t] {
      QList<int> ids;
      std::unique_ptr<QMenu> menu = t.layers->BuildContextMenu();
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled()) ids << a->data().toInt();
      return ids;
    };
    // The front image: it can only go back.
    QCOMPARE(enabled(), (QList<int>{cmd::kAddImage, cmd::kDeleteImage, cmd::kReloadImages, cmd::kDown, cmd::kBack,
                                    cmd::kExploreFolder, cmd::kFileProperties}));
    t.layers->RunCommand(cmd::kBack);
    QCOMPARE(t.s.action->IndexOfImage(t.s.c), 2);
    QCOMPARE(enabled(), (QList<int>{cmd::kAddImage, cmd::kDeleteImage, cmd::kReloadImages, cmd::kUp, cmd::kFront,
                                    cmd::kExploreFolder, cmd::kFileProperties}));
    t.e.frame.OnCommand(cmd::kPreview);
    QCOMPARE(enabled(), (QList<int>{cmd::kReloadImages, cmd::kExploreFolder, cmd::kFileProperties}));
    t.e.frame.OnCommand(cmd::kPreview);
    // Delete takes the one current image, as one step.
    t.s.action->SelectImage(t.s.a, true);
    t.s.action->SelectImage(t.s.b, false);
    const int steps = t.Undo().UndoStepCount();
    t.layers->setFocus();
    QTest::keyClick(t.layers, Qt::Key_Delete);
    QVERIFY(t.s.b->IsDeleted());
    QVERIFY(!t.s.a->IsDeleted());
    QCOMPARE(t.Undo().UndoStepCount(), steps + 1);
  }

  void filesDroppedOnEitherPaneJoinTheAction() {
    Timeline t;
    test::TempDir dir;
    const std::string path = dir.File("drop.jpg");
    QVERIFY(test::WriteJpeg(path, 20, 10, {0, 0, 255}));
    for (QWidget* pane : std::initializer_list<QWidget*>{t.grid, t.layers->viewport()}) {
      const int before = t.s.action->ImageCount();
      auto* data = new QMimeData;
      data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
      QDragEnterEvent enter(QPoint(20, 40), Qt::CopyAction, data, Qt::LeftButton, {});
      QCoreApplication::sendEvent(pane, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(QPointF(20, 40), Qt::CopyAction, data, Qt::LeftButton, {});
      QCoreApplication::sendEvent(pane, &drop);
      QCOMPARE(t.s.action->ImageCount(), before + 1);
      delete data;
    }
  }
};

QTEST_MAIN(TimelineTest)
#include "TimelineTest.moc"
