// The design canvas as a view of a real document: what it draws, and how mouse, keys,
// menus and drops become the model's undoable edits.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>
#include <set>

#include "AppTestSupport.h"
#include "canvas/PelioSceneView.h"
#include "canvas/PictureCache.h"
#include "canvas/ZoomField.h"
#include "document/PelioSceneDoc.h"
#include "document/UndoManager.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "shell/CommandIds.h"
#include "support/FakePrompt.h"
#include "support/MediaFixtures.h"
#include "support/RecordingView.h"
#include "support/TempDir.h"

using namespace pelio;

namespace {

// Flat colours are compared exactly, which works because qRgb sets full alpha and Format_RGB32
// pixels read back with full alpha too. Pixels that come from a JPEG are tested against limits
// such as 240 instead, since its compression is lossy.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A canvas on its own, showing an open project with one action that has two JPEG
// elements (40 x 30 red, 20 x 20 green) in its library.
struct Canvas {
  // Members are destroyed in reverse order, so the view goes before the document, and the document
  // before the prompt it points to and the directory that holds its imported files. Keep this
  // order when adding members.
  test::TempDir dir;
  test::FakePrompt prompt;
  CPelioSceneDoc doc;
  CPelioSceneView view;
  CImageElement* red = nullptr;
  CImageElement* green = nullptr;
  CAction* action = nullptr;

  // The default size holds the 310 x 230 design area with its margins at zoom 1, so tests start
  // unscrolled. The action is selected before the view attaches, so the canvas has a current
  // container from the start, and pending events are handled before a test reads the layout.
  explicit Canvas(QSize size = QSize(520, 420)) {
    doc.SetUserPrompt(&prompt);
    doc.OpenEmptyProject();
    red = Import("red.jpg", 40, 30, {255, 0, 0});
    green = Import("green.jpg", 20, 20, {0, 255, 0});
    action = doc.GetActionList()->AddAction();
    doc.SelectObject(action);
    view.resize(size);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    view.Attach(&doc);
    QCoreApplication::processEvents();
  }
  // Detaching here happens while both members are still alive, since a destructor body runs before
  // the members are destroyed.
  ~Canvas() { view.Attach(nullptr); }

  CImageElement* Import(const std::string& name, int w, int h, test::Rgb colour) {
    const std::string path = dir.File(name);
    if (!test::WriteJpeg(path, w, h, colour)) return nullptr;
    return static_cast<CImageElement*>(doc.GetElementsLibrary()->Import(path));
  }
  // An image of element in container with its top-left at (x, y) of the design area.
  CSceneImage* Place(CSceneContainer* container, CImageElement* element, int x, int y) {
    // Positions are set in canvas coordinates, which include the design origin, so the origin is
    // added to the design-area point. Each added image goes to index 0, in front of the earlier
    // ones, which is why tests place the back image first.
    CSceneImage* image = container->AddImage(element);
    const Point o = doc.GetDesignOrigin();
    image->MoveTo(o.x + x, o.y + y);
    return image;
  }
  // The widget point of design-area point (x, y) at the current zoom.
  QPoint At(double x, double y) const {
    // The transform covers zoom and scroll position, so a point has to be computed after the last
    // zoom, scroll or resize. The result is rounded to a whole widget pixel, so at a zoom below 1
    // neighbouring design points can share one.
    const Point o = doc.GetDesignOrigin();
    return view.Transform().ToWidget(o.x + x, o.y + y).toPoint();
  }
  // The design-area rectangle of an image.
  Rect DesignRectOf(const CSceneImage* image) const { return image->GetRect(); }
  // Makes images the selection, the last one primary, and gives the canvas the keys.
  void Select(std::initializer_list<CSceneImage*> images) {
    // True as the second argument replaces the selection and false adds to it, so just the first
    // image may pass true. An empty list leaves the selection as it was.
    bool first = true;
    for (CSceneImage* image : images) {
      action->SelectImage(image, first);
      first = false;
    }
    view.setFocus();
  }
  int UndoSteps() const { return doc.GetUndoManager()->UndoStepCount(); }
  QImage Shot() {
    // Tests index the grabbed image with widget coordinates, which match its pixels at a device
    // pixel ratio of 1. The conversion gives every shot one pixel format, so values compare
    // directly with qRgb.
    view.viewport()->repaint();
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QWidget* Port() { return view.viewport(); }
};

}  // namespace

// Qt Test runs each private slot as a separate test, in the order declared here. The slots share
// no members: each builds its own document and view, so none relies on what another left behind.
class CanvasTest : public QObject {
  Q_OBJECT
 private slots:
  void drawsTheDesignAreaTheBackgroundAndTheImagesFrontLast();
  void picturesAreConvertedOncePerElement();
  void centresTheDesignAreaOrKeepsItAtTheMargin();
  void aDragMovesOnlyFromTwoPixelsOn();
  void movedImagesSnapToTheDesignEdgesCloserThanFive();
  void aCornerHandleSnapsOnlyItsVerticalEdge();
  void hiddenImagesAreNotClickedButTheRubberBandCatchesThem();
  void arrowKeysMoveTheSelectionAsOneStep();
  void tabWalksTheImages();
  void theDesignAreaResizesDownToTheMinimumOnly();
  void rightButtonCancelsADrag();
  void contextMenuFollowsTheSelection();
  void deleteRemovesTheSelectedImages();
  void filesDroppedOnTheCanvasJoinTheCurrentContainer();
  void elementsDroppedFromTheLibraryLandOnlyInsideTheDesignArea();
  void previewTimersPlayTheTimesAndLoop();
  void previewWithoutLoopStopsAndRestoresTheTime();
  void previewFollowsIntervalChangesAndSelection();
  void previewRunsGifFramesEveryHundredMilliseconds();
  void zoomedDragsLandOnTheSameDesignPixels();
  void zoomStepsAndLimits();
  void drawsCrispAtADevicePixelRatioOfTwo();
  void motionPathShowsTheKeyframesOfThePrimaryImage();
  void theFramesViewCommandsReachTheCanvas();
};

void CanvasTest::drawsTheDesignAreaTheBackgroundAndTheImagesFrontLast() {
  Canvas c;
  // The colour value holds blue in its high byte and red in its low one: 0x00FF8000 has blue FF,
  // green 80 and red 00, the reverse of the order qRgb takes.
  c.doc.GetBackground()->SetBKColor(0x00FF8000);  // RGB 0, 128, 255
  CSceneImage* back = c.action->AddImage(c.red);
  CSceneImage* front = c.action->AddImage(c.green);
  const Point o = c.doc.GetDesignOrigin();
  // The back image covers 10 to 50 across and 10 to 40 down, the front one 20 to 40 both ways. So
  // (5, 5) shows the background, (12, 12) the back image alone, and (25, 25) lies in both and
  // tells which was drawn last.
  back->MoveTo(o.x + 10, o.y + 10);
  front->MoveTo(o.x + 20, o.y + 20);
  const QImage shot = c.Shot();
  const Rect d = c.view.DesignRect();
  QCOMPARE(shot.pixel(c.At(5, 5)), qRgb(0, 128, 255));
  QCOMPARE(QColor(shot.pixel(c.At(12, 12))).red() > 240, true);
  // The front image is drawn over the other one.
  QCOMPARE(QColor(shot.pixel(c.At(25, 25))).green() > 240, true);
  QCOMPARE(QColor(shot.pixel(c.At(25, 25))).red() < 16, true);
  // The frame around the design area and its blue handles; grey outside.
  QCOMPARE(shot.pixel(d.left - 1, d.top + 40), qRgb(0, 0, 0));
  QCOMPARE(shot.pixel(d.right + 2, d.bottom + 2), kBlue);
  QCOMPARE(shot.pixel(d.left - 20, d.top), qRgb(200, 200, 200));
  // Point (42, 42) of the design area lies below the back image, on a background whose blue is
  // 255. The check therefore holds for a blue handle as well as for bare background, and fails if
  // a black or red selection handle is there.
  QCOMPARE(QColor(shot.pixel(front->GetViewRect().right + 2, front->GetViewRect().bottom + 2)).blue() > 200,
           true);

  // Handles of the selection: black, and red for its last entry.
  c.action->SelectImage(back, true);
  c.action->SelectImage(front, false);
  const QImage selected = c.Shot();
  const Rect r = front->GetViewRect();
  QCOMPARE(selected.pixel(r.right + 2, r.bottom + 2), kRed);
  // Right and bottom are exclusive, so a 5-pixel handle at the bottom-right corner starts at right
  // and bottom and has its centre at +2. At the top-left corner the box ends one pixel before the
  // image, which puts its centre at -3.
  QCOMPARE(selected.pixel(back->GetViewRect().left - 3, back->GetViewRect().top - 3), qRgb(0, 0, 0));
}

void CanvasTest::picturesAreConvertedOncePerElement() {
  Canvas c;
  c.action->AddImage(c.red);
  c.action->AddImage(c.red);
  c.Shot();
  c.Shot();
  // Two images and two paints leave one entry because the cache goes by element, not by image.
  // Reloading the element drops its entry at once, and the next paint makes a new one; emptying
  // the document empties the cache too.
  QCOMPARE(c.view.Pictures().Size(), 1);
  c.red->Reload();
  QCOMPARE(c.view.Pictures().Size(), 0);
  c.Shot();
  QCOMPARE(c.view.Pictures().Size(), 1);
  c.doc.DeleteContents();
  QCOMPARE(c.view.Pictures().Size(), 0);
}

void CanvasTest::centresTheDesignAreaOrKeepsItAtTheMargin() {
  Canvas wide(QSize(600, 420));
  const int port = wide.Port()->width();
  // The design area needs 370 pixels: 310 of its own and a margin of 30 on both sides. Centring
  // applies above that, so this guards the formula below against a viewport made too narrow by the
  // frame or scroll bars.
  QVERIFY(port > 310 + 60);
  QCOMPARE(wide.view.DesignRect().left, (port - 310) / 2);
  QCOMPARE(wide.doc.GetDesignOrigin().x, (port - 310) / 2);
  QVERIFY(!wide.view.horizontalScrollBar()->isVisible());

  Canvas narrow(QSize(330, 420));
  QCOMPARE(narrow.view.DesignRect().left, 30);
  QCOMPARE(narrow.view.DesignRect().right, 340);
  QVERIFY(narrow.view.horizontalScrollBar()->isVisible());
  // The scrollable content is 30 + 310 + 30 = 370 wide. The viewport is at most 330 wide, so the
  // range is at least 40 and the scroll to 40 further down is not clamped.
  QCOMPARE(narrow.view.horizontalScrollBar()->maximum(), 370 - narrow.Port()->width());
  // Scrolled, the same image is drawn further left, and still hit where it is drawn.
  CSceneImage* image = narrow.Place(narrow.action, narrow.red, 250, 10);
  narrow.view.horizontalScrollBar()->setValue(40);
  const QPoint on = narrow.At(260, 20);
  // Design point 260 lies in the image, which spans 250 to 290. It is drawn at margin 30 + 260 -
  // 40 scrolled = 250, and the click there must be mapped back through the same scroll offset to
  // hit it.
  QCOMPARE(on.x(), 30 + 260 - 40);
  QTest::mouseClick(narrow.Port(), Qt::LeftButton, {}, on);
  QCOMPARE(narrow.action->GetSelection(), std::vector<CSceneImage*>{image});
}

void CanvasTest::aDragMovesOnlyFromTwoPixelsOn() {
  Canvas c;
  CSceneImage* image = c.Place(c.action, c.red, 100, 100);
  const int steps = c.UndoSteps();
  // The image starts the three rounds at 100, 100 and 102, so a press at 110 hits it each time.
  // One pixel of travel leaves it alone, while 2 and 7 pixels move it by the full distance and not
  // by the distance less the threshold.
  for (int distance : {1, 2, 7}) {
    const Rect before = c.DesignRectOf(image);
    QTest::mousePress(c.Port(), Qt::LeftButton, {}, c.At(110, 110));
    // The drag mode is set by the press itself, before any travel; the threshold decides later
    // whether the image moves.
    QCOMPARE(c.view.CurrentDragMode(), int(CPelioSceneView::kImageMove));
    QTest::mouseMove(c.Port(), c.At(110 + distance, 110));
    QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, c.At(110 + distance, 110));
    const int moved = distance < 2 ? 0 : distance;
    QCOMPARE(c.DesignRectOf(image).left, before.left + moved);
    QCOMPARE(c.DesignRectOf(image).top, before.top);
    QCOMPARE(c.view.CurrentDragMode(), int(CPelioSceneView::kNoDrag));
  }
  // Two of the three drags moved the image and recorded one undo step each. The one-pixel drag
  // must leave none.
  QCOMPARE(c.UndoSteps(), steps + 2);
}

void CanvasTest::movedImagesSnapToTheDesignEdgesCloserThanFive() {
  struct Case {
    int gap;       // from the design area's left edge after the move
    int expected;  // left edge then
  };
  // The image is grabbed 10 pixels from its left edge and keeps that offset, so the pointer ends
  // at 10 + gap. A gap of 4 snaps to 0 and a gap of 5 stays; -3 shows that an edge beyond the
  // border is pulled back as well.
  for (Case k : {Case{3, 0}, Case{4, 0}, Case{5, 5}, Case{-3, 0}, Case{0, 0}}) {
    Canvas c;
    CSceneImage* image = c.Place(c.action, c.red, 50, 100);
    QTest::mousePress(c.Port(), Qt::LeftButton, {}, c.At(60, 110));
    QTest::mouseMove(c.Port(), c.At(60 - 50 + k.gap, 110));
    QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, c.At(60 - 50 + k.gap, 110));
    QCOMPARE(c.DesignRectOf(image).left, k.expected);
  }
  // The right edge snaps too (310 - 40 = 270 is the flush position).
  Canvas c;
  CSceneImage* image = c.Place(c.action, c.red, 200, 100);
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, c.At(210, 110));
  // No move event is sent here, so the release position alone must carry the drag. The left edge
  // reaches 267 and the right one 307, 3 short of 310, and the snap adds the missing 3 to give
  // 270.
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, c.At(210 + 67, 110));
  QCOMPARE(c.DesignRectOf(image).left, 270);
}

void CanvasTest::aCornerHandleSnapsOnlyItsVerticalEdge() {
  Canvas c;
  CSceneImage* image = c.Place(c.action, c.red, 200, 150);  // 40 x 30: right 240, bottom 180
  c.action->SelectImage(image, true);
  const Rect view = image->GetViewRect();
  // Handle 2 (bottom right) lies just outside the bottom-right corner.
  const QPoint handle(view.right + 2, view.bottom + 2);
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, handle);
  QCOMPARE(c.view.CurrentDragMode(), int(CPelioSceneView::kImageResize));
  // To 3 pixels before both the right (310) and the bottom (230) edges.
  const QPoint to = handle + QPoint(310 - 3 - 240, 230 - 3 - 180);
  QTest::mouseMove(c.Port(), to);
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, to);
  QCOMPARE(c.DesignRectOf(image), (Rect{200, 150, 310, 227}));
  QCOMPARE(image->GetWidth(), 110);
  QCOMPARE(image->GetHeight(), 77);

  // A click on a handle that does not travel leaves the image as it is, even 3 pixels
  // from an edge.
  const int steps = c.UndoSteps();
  const Rect now = image->GetViewRect();
  const QPoint corner(now.right + 2, now.bottom + 2);
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, corner);
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, corner + QPoint(1, 0));
  QCOMPARE(c.DesignRectOf(image), (Rect{200, 150, 310, 227}));
  QCOMPARE(c.UndoSteps(), steps);

  // Dragged far past the opposite edge, the image ends 1 pixel wide where it was; its
  // right edge no longer snaps, so the bottom edge 3 pixels from the design edge does.
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, corner);
  QTest::mouseMove(c.Port(), corner - QPoint(300, 0));
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, corner - QPoint(300, 0));
  QCOMPARE(c.DesignRectOf(image), (Rect{200, 150, 201, 230}));
  QCOMPARE(c.UndoSteps(), steps + 1);

  // A hidden image shows no handles, and none can be grabbed.
  image->SetVisible(false);
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, corner);
  QVERIFY(c.view.CurrentDragMode() != int(CPelioSceneView::kImageResize));
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, corner);
}

void CanvasTest::hiddenImagesAreNotClickedButTheRubberBandCatchesThem() {
  Canvas c;
  CSceneImage* hidden = c.Place(c.action, c.red, 20, 20);
  CSceneImage* shown = c.Place(c.action, c.green, 100, 20);
  hidden->SetVisible(false);
  c.action->ClearSelection();
  // Point (30, 30) lies inside the hidden image, which spans 20 to 60 and 20 to 50. The click
  // passes through it to empty design area, and the action stays the current object.
  QTest::mouseClick(c.Port(), Qt::LeftButton, {}, c.At(30, 30));
  QVERIFY(c.action->GetSelection().empty());
  QCOMPARE(c.doc.GetCurrentObject(), static_cast<CSceneObject*>(c.action));

  // A band from outside the design area around both images.
  const QPoint from = c.At(-10, -10);
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, from);
  QCOMPARE(c.view.CurrentDragMode(), int(CPelioSceneView::kRubberBand));
  QTest::mouseMove(c.Port(), c.At(130, 60));
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, c.At(130, 60));
  // The selection lists the caught images from front to back: the green one was placed last and
  // has index 0. The hidden image thus becomes the last, primary entry.
  QCOMPARE(c.action->GetSelection(), (std::vector<CSceneImage*>{shown, hidden}));

  // A press on empty space inside the design area only clears the selection.
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, c.At(200, 200));
  QCOMPARE(c.view.CurrentDragMode(), int(CPelioSceneView::kNoDrag));
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, c.At(250, 220));
  QVERIFY(c.action->GetSelection().empty());
}

void CanvasTest::arrowKeysMoveTheSelectionAsOneStep() {
  Canvas c;
  CSceneImage* a = c.Place(c.action, c.red, 20, 20);
  CSceneImage* b = c.Place(c.action, c.green, 100, 50);
  c.Select({a, b});
  const int steps = c.UndoSteps();
  // With two images selected, Shift+arrow changes neither size and must not leave an empty undo
  // step behind.
  QTest::keyClick(&c.view, Qt::Key_Right, Qt::ShiftModifier);
  QCOMPARE(a->GetWidth(), 40);
  QCOMPARE(b->GetWidth(), 20);
  QCOMPARE(c.UndoSteps(), steps);
  QTest::keyClick(&c.view, Qt::Key_Right);
  QCOMPARE(c.DesignRectOf(a).left, 21);
  QCOMPARE(c.DesignRectOf(b).left, 101);
  QCOMPARE(c.UndoSteps(), steps + 1);
  // One undo puts both images back, so the key press has to group the moves of all selected images
  // into a single step.
  c.doc.UndoStep();
  QCOMPARE(c.DesignRectOf(a).left, 20);
  QCOMPARE(c.DesignRectOf(b).left, 100);

  // One image: Shift+arrows move its right or bottom edge.
  c.action->SelectImage(a, true);
  QTest::keyClick(&c.view, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&c.view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&c.view, Qt::Key_Down, Qt::ShiftModifier);
  // Width goes 40, 41, 40 and height 30, 32, 31. The left edge stays at 20 because Shift+arrow
  // moves just the right or bottom edge.
  QCOMPARE(a->GetWidth(), 41);
  QCOMPARE(a->GetHeight(), 32);
  QTest::keyClick(&c.view, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&c.view, Qt::Key_Up, Qt::ShiftModifier);
  QCOMPARE(a->GetWidth(), 40);
  QCOMPARE(a->GetHeight(), 31);
  QCOMPARE(c.DesignRectOf(a).left, 20);
}

void CanvasTest::tabWalksTheImages() {
  Canvas c;
  CSceneImage* back = c.Place(c.action, c.red, 20, 20);
  CSceneImage* middle = c.Place(c.action, c.red, 60, 20);
  CSceneImage* front = c.Place(c.action, c.red, 100, 20);  // index 0
  // A deleted image stays in the list with its flag set, so the walk has to skip it. From index 0
  // Tab passes over index 1 to index 2 and then wraps to 0, and Backtab wraps the other way, from
  // 0 to 2.
  middle->SetDeletedFlag(true);
  c.action->SelectImage(front, true);
  c.view.setFocus();
  QTest::keyClick(&c.view, Qt::Key_Tab);
  QCOMPARE(c.action->GetSelection(), std::vector<CSceneImage*>{back});
  QTest::keyClick(&c.view, Qt::Key_Tab);
  QCOMPARE(c.action->GetSelection(), std::vector<CSceneImage*>{front});
  QTest::keyClick(&c.view, Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(c.action->GetSelection(), std::vector<CSceneImage*>{back});
  // Qt normally uses Tab and Backtab to move the focus to another widget. The canvas has to take
  // these keys itself, or the focus would leave it after the first press.
  QVERIFY(c.view.hasFocus());
}

void CanvasTest::theDesignAreaResizesDownToTheMinimumOnly() {
  Canvas c;
  c.doc.SelectObject(c.doc.GetBackground());
  c.doc.GetBackground()->SetMinSize(200, 100);
  c.doc.SetDesignSize(310, 230);
  // The recorder is added after the setup, so the hints it holds come from the drag alone.
  test::RecordingView hints(&c.doc);
  const Rect d = c.view.DesignRect();
  // Handle 1 (right middle) of the design area grown by 1.
  const QPoint handle(d.right + 1 + 2, d.top + (230 + 2 - 5) / 2 + 1);
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, handle);
  QCOMPARE(c.view.CurrentDragMode(), int(CPelioSceneView::kDesignResize));
  QTest::mouseMove(c.Port(), handle - QPoint(300, 0));
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, handle - QPoint(300, 0));
  // Travelling 300 to the left asks for a width of 10, which is raised to the minimum of 200. A
  // side handle changes one dimension, so the height keeps its 230.
  QCOMPARE(c.doc.GetDesignWidth(), 200);
  QCOMPARE(c.doc.GetDesignHeight(), 230);
  const std::vector<int> told = hints.Hints();
  // How many 161 hints arrive is left open, as it may vary with the moves handled. What is fixed
  // is that at least one comes and that 160 is the last hint the views get.
  QVERIFY(std::count(told.begin(), told.end(), 161) >= 1);
  QCOMPARE(told.back(), 160);
  QCOMPARE(c.view.DesignRect().right - c.view.DesignRect().left, 200);
}

void CanvasTest::rightButtonCancelsADrag() {
  Canvas c;
  CSceneImage* image = c.Place(c.action, c.red, 100, 100);
  const Rect before = c.DesignRectOf(image);
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, c.At(110, 110));
  QTest::mouseMove(c.Port(), c.At(150, 110));
  QTest::mousePress(c.Port(), Qt::RightButton, {}, c.At(150, 110));
  QCOMPARE(c.view.CurrentDragMode(), int(CPelioSceneView::kNoDrag));
  // The right button has already ended the drag and put the image back. The left button is still
  // down at that point, and its later release must not apply the move after all.
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, c.At(150, 110));
  QCOMPARE(c.DesignRectOf(image), before);
}

void CanvasTest::contextMenuFollowsTheSelection() {
  // Reduces a menu to its command ids in order, with 0 for a separator, and the set of grayed ids.
  // The ids come from the data of each menu action, so the checks do not depend on the menu texts.
  auto shape = [](QMenu& menu) {
    std::vector<int> ids;
    std::set<int> grayed;
    for (QAction* a : menu.actions()) {
      ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
      if (!a->isSeparator() && !a->isEnabled()) grayed.insert(a->data().toInt());
    }
    return std::make_pair(ids, grayed);
  };
  Canvas c;
  auto empty = c.view.BuildContextMenu();
  QVERIFY(empty);
  QCOMPARE(shape(*empty).first, (std::vector<int>{cmd::kAddImage, cmd::kReloadAll}));
  QVERIFY(shape(*empty).second.empty());

  CSceneImage* a = c.Place(c.action, c.red, 20, 20);
  CSceneImage* b = c.Place(c.action, c.red, 60, 20);  // in front
  c.action->SelectImage(b, true);
  auto front = c.view.BuildContextMenu();
  const std::vector<int> imageMenu{
      cmd::kAddImage,      cmd::kDeleteImage, cmd::kReloadImages, 0, cmd::kUp,
      cmd::kDown,          cmd::kFront,       cmd::kBack,         0, cmd::kExploreFolder,
      cmd::kFileProperties};
  QCOMPARE(shape(*front).first, imageMenu);
  // The later placed image has index 0, so it cannot go further up or to the front. The one at the
  // back loses the two opposite commands.
  QCOMPARE(shape(*front).second, (std::set<int>{cmd::kUp, cmd::kFront}));
  c.action->SelectImage(a, true);
  QCOMPARE(shape(*c.view.BuildContextMenu()).second, (std::set<int>{cmd::kDown, cmd::kBack}));
  // Adding the second image makes a selection of two, which grays the stacking commands and those
  // for a single file. Delete and reload stay enabled, since they work on several images.
  c.action->SelectImage(b, false);
  QCOMPARE(shape(*c.view.BuildContextMenu()).second,
           (std::set<int>{cmd::kUp, cmd::kDown, cmd::kFront, cmd::kBack, cmd::kExploreFolder,
                          cmd::kFileProperties}));

  // Playing grays adding and deleting in addition. The other gray entries come from the two images
  // still selected, and reloading stays enabled during the preview.
  c.action->SetPlaying(true);
  QCOMPARE(shape(*c.view.BuildContextMenu()).second,
           (std::set<int>{cmd::kAddImage, cmd::kDeleteImage, cmd::kUp, cmd::kDown, cmd::kFront, cmd::kBack,
                          cmd::kExploreFolder, cmd::kFileProperties}));
  c.action->SetPlaying(false);

  // The stacking commands of the menu act on the last selected image.
  c.action->SelectImage(a, true);
  c.view.RunCommand(cmd::kFront);
  QCOMPARE(c.action->ImageAt(0), a);
}

void CanvasTest::deleteRemovesTheSelectedImages() {
  Canvas c;
  CSceneImage* a = c.Place(c.action, c.red, 20, 20);
  CSceneImage* b = c.Place(c.action, c.red, 60, 20);
  CSceneImage* kept = c.Place(c.action, c.red, 100, 20);
  c.Select({a, b});
  const int steps = c.UndoSteps();

  // While the action plays, the canvas ignores Delete, arrow keys and drags. The undo count is
  // compared as well as the positions, because an ignored input must not record a step either.
  c.action->SetPlaying(true);
  QTest::keyClick(&c.view, Qt::Key_Delete);
  QTest::keyClick(&c.view, Qt::Key_Right);
  QVERIFY(!a->IsDeleted() && !b->IsDeleted());
  QCOMPARE(c.DesignRectOf(a).left, 20);
  QCOMPARE(c.UndoSteps(), steps);
  // Nor does a drag move anything of the playing action.
  QTest::mousePress(c.Port(), Qt::LeftButton, {}, c.At(30, 30));
  QTest::mouseMove(c.Port(), c.At(80, 80));
  QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, c.At(80, 80));
  QCOMPARE(c.DesignRectOf(a).left, 20);
  QCOMPARE(c.UndoSteps(), steps);
  c.action->SetPlaying(false);

  // The press during the preview can have changed the selection, so both images are selected anew
  // before the real deletion.
  c.Select({a, b});
  QTest::keyClick(&c.view, Qt::Key_Delete);
  // Deleting sets a flag and keeps the objects, so these pointers stay valid and one undo can
  // clear both flags. The current object falls back to the action that contained the images.
  QVERIFY(a->IsDeleted() && b->IsDeleted() && !kept->IsDeleted());
  QCOMPARE(c.UndoSteps(), steps + 1);
  QCOMPARE(c.doc.GetCurrentObject(), static_cast<CSceneObject*>(c.action));
  c.doc.UndoStep();
  QVERIFY(!a->IsDeleted() && !b->IsDeleted());
}

void CanvasTest::filesDroppedOnTheCanvasJoinTheCurrentContainer() {
  Canvas c;
  const std::string path = c.dir.File("dropped.jpg");
  QVERIFY(test::WriteJpeg(path, 12, 8, {0, 0, 255}));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  // The events are built by hand and sent straight to the viewport, which is the widget that takes
  // the drop. The enter event must be accepted first, as Qt otherwise offers no drop in a real
  // drag; the mime data has to outlive both events.
  QDragEnterEvent enter(c.At(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(c.Port(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(c.At(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(c.Port(), &drop);
  QCOMPARE(c.action->ImageCount(), 1);
  QCOMPARE(c.action->ImageAt(0)->GetWidth(), 12);
  QCOMPARE(c.action->GetSelection(), std::vector<CSceneImage*>{c.action->ImageAt(0)});
}

void CanvasTest::elementsDroppedFromTheLibraryLandOnlyInsideTheDesignArea() {
  Canvas c;
  c.doc.GetElementsLibrary()->Select(c.green);
  // The hint carries no position, so the canvas reads the mouse pointer to place the element, and
  // the pointer must be set before each hint. Twenty pixels left of the design area is still on
  // the canvas, but nothing may be added there.
  QCursor::setPos(c.Port()->mapToGlobal(c.At(-20, 50)));
  c.doc.UpdateAllViews(nullptr, Hint::ElementDropped);
  QCOMPARE(c.action->ImageCount(), 0);
  QCursor::setPos(c.Port()->mapToGlobal(c.At(50, 50)));
  c.doc.UpdateAllViews(nullptr, Hint::ElementDropped);
  QCOMPARE(c.action->ImageCount(), 1);
  QCOMPARE(c.action->ImageAt(0)->GetElement(), c.green);
  QCOMPARE(c.doc.GetCurrentObject(), static_cast<CSceneObject*>(c.action->ImageAt(0)));
}

namespace {

// The times an action showed, in order, as the canvas's timers played it.
struct TimeLog : IDocView {
  explicit TimeLog(CPelioSceneDoc& doc) : doc_(doc) { doc_.AddView(this); }
  ~TimeLog() override { doc_.RemoveView(this); }
  void OnUpdate(IDocView*, Hint hint, CSceneObject* object) override {
    if (hint == Hint::ActionTimeChanged) times.push_back(static_cast<CAction*>(object)->CurrentTime());
  }
  std::vector<int> times;
  CPelioSceneDoc& doc_;
};

// An action whose images have their last keyframes at 5 and at 0.
void GiveKeyframesAtZeroAndFive(Canvas& c) {
  CSceneImage* moving = c.Place(c.action, c.red, 10, 10);
  c.Place(c.action, c.green, 100, 10);
  moving->AddKeyFrame(5);
  // Time 3 is neither the start nor the end of a run, so a test can tell a restored time from one
  // that the preview just happened to stop at.
  c.action->SetCurrentTime(3);
}

}  // namespace

void CanvasTest::previewTimersPlayTheTimesAndLoop() {
  Canvas c;
  GiveKeyframesAtZeroAndFive(c);
  c.action->SetLoopAnimation(true);
  c.action->AssignAnimationInterval(10);
  // The log starts after the time was set to 3, so that change is not in it. The timers may tick
  // more than eight times before the check, which is why just the first eight entries are
  // compared.
  TimeLog log(c.doc);
  c.action->SetPlaying(true);
  QVERIFY(c.view.TimeTimer()->isActive());
  QCOMPARE(c.view.TimeTimer()->interval(), 10);
  QVERIFY(c.view.FrameTimer()->isActive());
  QCOMPARE(c.view.FrameTimer()->interval(), 100);
  QTRY_VERIFY_WITH_TIMEOUT(log.times.size() >= 8, 5000);
  // The run ends at 5, the latest last keyframe of any image, and goes on with 0. The first entry
  // is 1 because playing begins at 0 without logging it.
  QCOMPARE(std::vector<int>(log.times.begin(), log.times.begin() + 8),
           (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2}));
  c.action->SetPlaying(false);
  QVERIFY(!c.view.TimeTimer()->isActive());
  QVERIFY(!c.view.FrameTimer()->isActive());
  QCOMPARE(c.action->CurrentTime(), 3);
}

void CanvasTest::previewWithoutLoopStopsAndRestoresTheTime() {
  Canvas c;
  GiveKeyframesAtZeroAndFive(c);
  c.action->AssignAnimationInterval(10);
  TimeLog log(c.doc);
  c.action->SetPlaying(true);
  QTRY_VERIFY_WITH_TIMEOUT(!c.action->IsPlaying(), 5000);
  // After time 5 the next tick stops the preview instead of going back to 0. The closing 3 is the
  // time from before the run, which views are told about like any other change.
  QCOMPARE(log.times, (std::vector<int>{1, 2, 3, 4, 5, 3}));
  QVERIFY(!c.view.TimeTimer()->isActive());

  // A stored interval of 0 plays at the smallest interval instead of spinning.
  c.action->AssignAnimationInterval(0);
  c.action->SetPlaying(true);
  QCOMPARE(c.view.TimeTimer()->interval(), 10);
  // Closing the project stops the timers without restoring any time.
  c.doc.DeleteContents();
  QVERIFY(!c.view.TimeTimer()->isActive());
  QVERIFY(!c.view.FrameTimer()->isActive());
}

void CanvasTest::previewFollowsIntervalChangesAndSelection() {
  Canvas c;
  GiveKeyframesAtZeroAndFive(c);
  c.action->SetPlaying(true);
  QCOMPARE(c.view.TimeTimer()->interval(), 100);
  // The ticks are called directly and no event loop runs in between, so the real timer cannot add
  // ticks and the times are exact.
  c.view.OnTimeTick();
  c.view.OnTimeTick();
  QCOMPARE(c.action->CurrentTime(), 2);
  QVERIFY(c.action->SetAnimationInterval(500));
  QCOMPARE(c.view.TimeTimer()->interval(), 500);
  QVERIFY(c.view.TimeTimer()->isActive());
  c.view.OnTimeTick();
  // The run goes on where it was.
  QCOMPARE(c.action->CurrentTime(), 3);

  // Another action made current stops the preview and shows the first one's time again.
  CAction* other = c.doc.GetActionList()->AddAction();
  c.doc.SelectObject(other);
  QVERIFY(!c.action->IsPlaying());
  QVERIFY(!c.view.TimeTimer()->isActive());
  QCOMPARE(c.action->CurrentTime(), 3);
}

void CanvasTest::previewRunsGifFramesEveryHundredMilliseconds() {
  Canvas c;
  test::GifRecipe layout;
  layout.width = 20;
  layout.height = 10;
  layout.palette = {{255, 0, 0}, {0, 0, 255}};
  // Two frames of the same size, one in palette entry 0 (red) and one in entry 1 (blue), each
  // shown for 50 hundredths of a second. That is 500 ms, or five ticks of the 100 ms frame timer.
  layout.frames = {test::SolidGifFrame(0, 0, 20, 10, 0, 50), test::SolidGifFrame(0, 0, 20, 10, 1, 50)};
  const std::string path = c.dir.File("blink.gif");
  QVERIFY(test::WriteGif(path, layout));
  auto* gif = static_cast<CImageElement*>(c.doc.GetElementsLibrary()->Import(path));
  QVERIFY(gif);
  CSceneImage* image = c.Place(c.action, gif, 30, 30);
  QCOMPARE(QColor(c.Shot().pixel(c.At(35, 35))).red() > 240, true);
  c.action->SetPlaying(true);
  QVERIFY(image->GetAnimation());
  std::vector<int> reds;
  // Five ticks show red, the next five blue, and the eleventh shows that the animation wraps round
  // to the first frame.
  for (int tick = 0; tick < 11; ++tick) {
    c.view.OnFrameTick();
    reds.push_back(QColor(c.Shot().pixel(c.At(35, 35))).red() > 240 ? 1 : 0);
  }
  // Delays of 50 hundredths: the frame changes every fifth tick.
  QCOMPARE(reds, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}));
  c.action->SetPlaying(false);
  QVERIFY(!image->GetAnimation());
}

void CanvasTest::zoomedDragsLandOnTheSameDesignPixels() {
  for (double zoom : {1.0, 2.0, 0.5}) {
    Canvas c(QSize(900, 700));
    c.view.SetZoom(zoom);
    CSceneImage* image = c.Place(c.action, c.red, 100, 100);
    QTest::mousePress(c.Port(), Qt::LeftButton, {}, c.At(110, 110));
    // The travel is 16 right and 20 up in design pixels, both even, so at zoom 0.5 it is still
    // whole widget pixels (8 and 10) and no rounding disturbs the result. From (100, 100) the
    // image goes to (116, 80) at all three zooms.
    QTest::mouseMove(c.Port(), c.At(126, 90));
    QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, c.At(126, 90));
    QCOMPARE(c.DesignRectOf(image), (Rect{116, 80, 156, 110}));

    // The thresholds stay on the screen: 2 screen pixels start a drag, an edge 4 screen
    // pixels from the design edge snaps and one 6 pixels away does not.
    const QPoint press = c.At(120, 90);
    QTest::mousePress(c.Port(), Qt::LeftButton, {}, press);
    QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, press + QPoint(1, 0));
    QCOMPARE(c.DesignRectOf(image).left, 116);
    for (auto [screenGap, snaps] : {std::pair{4, true}, std::pair{6, false}}) {
      // The press is on the left edge of the image, so that edge lands exactly where the pointer
      // goes. At zoom 0.5 a gap of 4 screen pixels is 8 design pixels and still snaps, while at
      // zoom 2 a gap of 6 is just 3 design pixels and does not.
      const QPoint from = c.At(c.DesignRectOf(image).left, 95);
      const QPoint to(c.At(0, 95).x() + screenGap, from.y());
      QTest::mousePress(c.Port(), Qt::LeftButton, {}, from);
      QTest::mouseMove(c.Port(), to);
      QTest::mouseRelease(c.Port(), Qt::LeftButton, {}, to);
      QCOMPARE(c.DesignRectOf(image).left == 0, snaps);
    }
  }
}

void CanvasTest::zoomStepsAndLimits() {
  Canvas c;
  QSignalSpy spy(&c.view, &CPelioSceneView::zoomChanged);
  c.view.ZoomIn();
  QCOMPARE(c.view.Zoom(), 1.25);
  QCOMPARE(spy.count(), 1);
  // More steps than needed are taken, so the zoom must stop at its limits of 8 and 0.25. Exact
  // comparison is fine because these values have exact binary forms.
  for (int i = 0; i < 20; ++i) c.view.ZoomIn();
  QCOMPARE(c.view.Zoom(), 8.0);
  for (int i = 0; i < 30; ++i) c.view.ZoomOut();
  QCOMPARE(c.view.Zoom(), 0.25);
  c.view.SetZoom(100);
  QCOMPARE(c.view.Zoom(), 8.0);
  // Ctrl+wheel zooms; a plain wheel does not.
  c.view.SetZoom(1.0);
  QWheelEvent up(QPointF(50, 50), c.Port()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                 Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(c.Port(), &up);
  QCOMPARE(c.view.Zoom(), 1.25);
  // Zooming in under the pointer keeps the design pixel there in place.
  c.view.SetZoom(4.0);
  QCoreApplication::processEvents();
  // At zoom 4 the design area is 1240 pixels wide, so there is room to scroll and hold the point
  // under the pointer. Scroll bars move in whole pixels, hence the tolerance of half a design
  // pixel.
  const QPointF under(200, 150);
  const QPointF before = c.view.Transform().ToCanvas(under);
  QWheelEvent in(under, c.Port()->mapToGlobal(under), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(c.Port(), &in);
  QCOMPARE(c.view.Zoom(), 6.0);
  const QPointF after = c.view.Transform().ToCanvas(under);
  QVERIFY(std::abs(after.x() - before.x()) < 0.5 && std::abs(after.y() - before.y()) < 0.5);
  // The design area grows on the screen; its origin in canvas coordinates follows the layout.
  c.view.SetZoom(2.0);
  QCoreApplication::processEvents();
  const QRectF shown = c.view.Transform().ToWidget(c.view.DesignRect());
  QCOMPARE(shown.width(), 620.0);
  QVERIFY(c.view.horizontalScrollBar()->isVisible());
  // The field accepts blanks and a percent sign around the number and turns percent into a factor,
  // 150 into 1.5. Text without a number gives an empty optional, not a zoom of 0.
  QCOMPARE(CZoomField::Parse(QStringLiteral(" 150 % ")), std::optional<double>(1.5));
  QCOMPARE(CZoomField::Parse(QStringLiteral("abc")), std::optional<double>());
}

void CanvasTest::drawsCrispAtADevicePixelRatioOfTwo() {
  Canvas c;
  CSceneImage* image = c.Place(c.action, c.red, 50, 40);
  c.action->SelectImage(image, true);
  QImage device(c.Port()->size() * 2, QImage::Format_RGB32);
  device.setDevicePixelRatio(2.0);
  {
    // The image has twice the pixels and a ratio of 2, so the canvas paints in its usual logical
    // coordinates. The inner block ends the painter before any pixel is read.
    QPainter painter(&device);
    c.view.Render(painter);
  }
  const Rect r = image->GetViewRect();
  // The image covers exactly twice its design pixels; a handle is 5 logical = 10 device pixels.
  QCOMPARE(QColor(device.pixel(2 * r.left, 2 * r.top)).red() > 240, true);
  QCOMPARE(QColor(device.pixel(2 * r.right - 1, 2 * r.bottom - 1)).red() > 240, true);
  // One device pixel to the left of the image must be pure background; a blurred or scaled edge
  // would tint it. Twenty device rows below the top keeps the sample clear of the corner handle.
  QCOMPARE(device.pixel(2 * r.left - 1, 2 * r.top + 20), qRgb(255, 255, 255));
  const int handleLeft = 2 * r.right, handleTop = 2 * r.bottom;
  for (int dx : {0, 9}) QCOMPARE(device.pixel(handleLeft + dx, handleTop + 5), kRed);
  QVERIFY(device.pixel(handleLeft + 10, handleTop + 5) != kRed);
}

void CanvasTest::motionPathShowsTheKeyframesOfThePrimaryImage() {
  Canvas c;
  CSceneImage* image = c.Place(c.action, c.green, 20, 100);  // 20 x 20: centre (30, 110)
  image->AddKeyFrame(10);
  // Moving an image changes its keyframe at the current time, so the time is set to 10 before the
  // move and the keyframe at 0 keeps its place. Time 5 lies between the two keyframes, which is
  // where the tween is asked for.
  c.action->SetCurrentTime(10);
  image->MoveTo(c.doc.GetDesignOrigin().x + 200, c.doc.GetDesignOrigin().y + 100);  // centre (210, 110)
  c.action->SetCurrentTime(5);
  QVERIFY(image->CreateTween(5));
  c.action->SetCurrentTime(0);
  c.action->SelectImage(image, true);
  const QColor path(220, 0, 140);
  auto near = [](QColor a, QColor b) {
    // Antialiased edges blend a little with what lies below.
    return std::abs(a.red() - b.red()) < 80 && std::abs(a.green() - b.green()) < 80 &&
           std::abs(a.blue() - b.blue()) < 80;
  };
  QImage shot = c.Shot();
  // A filled dot where the tween starts, a hollow one at the last keyframe, the line between.
  QVERIFY(near(shot.pixel(c.At(30, 110)), path));
  QVERIFY(near(shot.pixel(c.At(210, 110)), Qt::white));
  int ring = 0;
  // The outline of the hollow dot falls somewhere in these three pixels right of its centre. One
  // match is enough, since antialiasing can spread it over neighbours.
  for (int x = 213; x < 216; ++x) ring += near(shot.pixel(c.At(x, 110)), path) ? 1 : 0;
  QVERIFY(ring > 0);
  int dotted = 0;
  for (int x = 60; x < 180; ++x) dotted += near(shot.pixel(c.At(x, 110)), path) ? 1 : 0;
  // Of 120 samples between the two ends, more than 20 and fewer than 110 must have the path
  // colour. A missing line would fail the lower bound and a solid one the upper. The range stays
  // clear of the image and both dots.
  QVERIFY(dotted > 20 && dotted < 110);
  c.view.SetMotionPathShown(false);
  shot = c.Shot();
  dotted = 0;
  for (int x = 60; x < 180; ++x) dotted += near(shot.pixel(c.At(x, 110)), path) ? 1 : 0;
  QCOMPARE(dotted, 0);
}

void CanvasTest::theFramesViewCommandsReachTheCanvas() {
  // Declared before the editor, so it is in place when the editor is built and is destroyed after
  // it.
  apptest::SettingsFile settings;
  apptest::Editor e;
  apptest::SmallScene scene(e.Doc());
  CPelioSceneView* canvas = e.frame.Canvas();
  QCOMPARE(canvas->Document(), &e.Doc());
  e.frame.UpdateCommandUI();
  QVERIFY(e.frame.Action(cmd::kShowMotionPath)->isChecked());
  e.frame.OnCommand(cmd::kZoomIn);
  QCOMPARE(canvas->Zoom(), 1.25);
  auto* field = e.frame.statusBar()->findChild<CZoomField*>();
  QVERIFY(field);
  QCOMPARE(field->currentText(), QStringLiteral("125%"));
  field->setCurrentText(QStringLiteral("300"));
  // Setting the text from code does not make the line edit report a finished edit, so the signal
  // is emitted by hand. The field then takes 300 as percent and rewrites it as 300%.
  emit field->lineEdit()->editingFinished();
  QCOMPARE(canvas->Zoom(), 3.0);
  QCOMPARE(field->currentText(), QStringLiteral("300%"));
  e.frame.OnCommand(cmd::kZoomActual);
  QCOMPARE(canvas->Zoom(), 1.0);
  e.frame.OnCommand(cmd::kShowMotionPath);
  QVERIFY(!canvas->IsMotionPathShown());
  // The checked state of a command is read after this call, which brings the actions in line with
  // the canvas.
  e.frame.UpdateCommandUI();
  QVERIFY(!e.frame.Action(cmd::kShowMotionPath)->isChecked());
  // The document must not count as modified when the editor is torn down at the end of the test.
  e.Doc().SetModifiedFlag(false);
}

QTEST_MAIN(CanvasTest)
#include "CanvasTest.moc"
