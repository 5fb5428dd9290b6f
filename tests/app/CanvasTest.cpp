// The design canvas as a view of a real document: what it draws, and how mouse, keys,
// menus and drops become the model's undoable edits.
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "canvas/PelioSceneView.h"
#include "canvas/PictureCache.h"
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

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A canvas on its own, showing an open project with one action that has two JPEG
// elements (40 x 30 red, 20 x 20 green) in its library.
struct Canvas {
  test::TempDir dir;
  test::FakePrompt prompt;
  CPelioSceneDoc doc;
  CPelioSceneView view;
  CImageElement* red = nullptr;
  CImageElement* green = nullptr;
  CAction* action = nullptr;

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
  ~Canvas() { view.Attach(nullptr); }

  CImageElement* Import(const std::string& name, int w, int h, test::Rgb colour) {
    const std::string path = dir.File(name);
    if (!test::WriteJpeg(path, w, h, colour)) return nullptr;
    return static_cast<CImageElement*>(doc.GetElementsLibrary()->Import(path));
  }
  // An image of element in container with its top-left at (x, y) of the design area.
  CSceneImage* Place(CSceneContainer* container, CImageElement* element, int x, int y) {
    CSceneImage* image = container->AddImage(element);
    const Point o = doc.GetDesignOrigin();
    image->MoveTo(o.x + x, o.y + y);
    return image;
  }
  // The widget point of design-area point (x, y) at the current zoom.
  QPoint At(double x, double y) const {
    const Point o = doc.GetDesignOrigin();
    return view.Transform().ToWidget(o.x + x, o.y + y).toPoint();
  }
  // The design-area rectangle of an image.
  Rect DesignRectOf(const CSceneImage* image) const { return image->GetRect(); }
  int UndoSteps() const { return doc.GetUndoManager()->UndoStepCount(); }
  QImage Shot() {
    view.viewport()->repaint();
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QWidget* Port() { return view.viewport(); }
};

}  // namespace

class CanvasTest : public QObject {
  Q_OBJECT
 private slots:
  void drawsTheDesignAreaTheBackgroundAndTheImagesFrontLast();
  void picturesAreConvertedOncePerElement();
};

void CanvasTest::drawsTheDesignAreaTheBackgroundAndTheImagesFrontLast() {
  Canvas c;
  c.doc.GetBackground()->SetBKColor(0x00FF8000);  // RGB 0, 128, 255
  CSceneImage* back = c.action->AddImage(c.red);
  CSceneImage* front = c.action->AddImage(c.green);
  const Point o = c.doc.GetDesignOrigin();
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
  QCOMPARE(QColor(shot.pixel(front->GetViewRect().right + 2, front->GetViewRect().bottom + 2)).blue() > 200, true);

  // Handles of the selection: black, and red for its last entry.
  c.action->SelectImage(back, true);
  c.action->SelectImage(front, false);
  const QImage selected = c.Shot();
  const Rect r = front->GetViewRect();
  QCOMPARE(selected.pixel(r.right + 2, r.bottom + 2), kRed);
  QCOMPARE(selected.pixel(back->GetViewRect().left - 3, back->GetViewRect().top - 3), qRgb(0, 0, 0));
}

void CanvasTest::picturesAreConvertedOncePerElement() {
  Canvas c;
  c.action->AddImage(c.red);
  c.action->AddImage(c.red);
  c.Shot();
  c.Shot();
  QCOMPARE(c.view.Pictures().Size(), 1);
  c.red->Reload();
  QCOMPARE(c.view.Pictures().Size(), 0);
  c.Shot();
  QCOMPARE(c.view.Pictures().Size(), 1);
  c.doc.DeleteContents();
  QCOMPARE(c.view.Pictures().Size(), 0);
}

QTEST_MAIN(CanvasTest)
#include "CanvasTest.moc"
