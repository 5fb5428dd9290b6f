// The elements library view on a real document with real media files: the grid, the
// selection by mouse and keys, the popups, the commands, files dropped from a file
// manager, elements dragged onto the components tree and the canvas, thumbnails and the
// missing-file mark.
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <set>

#include "AppTestSupport.h"
#include "canvas/PelioSceneView.h"
#include "document/UndoManager.h"
#include "model/ElementsLibrary.h"
#include "model/ISoundPlayer.h"
#include "model/ImageElement.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "shell/CommandIds.h"
#include "shell/ComponentsBar.h"
#include "shell/ComponentsView.h"
#include "shell/ElementDrag.h"
#include "shell/ElementsBar.h"
#include "shell/ElementsView.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"

using namespace pelio;
using apptest::Editor;
using apptest::SmallScene;

namespace {

struct FakePlayer : ISoundPlayer {
  std::vector<std::string> played;
  bool playing = false;
  bool PlayFile(const std::string& path) override {
    played.push_back(path);
    playing = true;
    return true;
  }
  bool StopSound() override {
    playing = false;
    return true;
  }
  bool IsSoundPlaying() override { return playing; }
};

// The ids of a popup's items (0 for separators) and the grayed ones.
struct MenuShape {
  std::vector<int> ids;
  std::set<int> grayed;
  QStringList texts;
};

MenuShape ShapeOf(const QMenu& menu) {
  MenuShape shape;
  for (QAction* a : menu.actions()) {
    shape.ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
    if (!a->isSeparator()) shape.texts << a->text();
    if (!a->isSeparator() && !a->isEnabled()) shape.grayed.insert(a->data().toInt());
  }
  return shape;
}

bool Has(const MenuShape& shape, int id) {
  return std::find(shape.ids.begin(), shape.ids.end(), id) != shape.ids.end();
}

// Qt's drag and drop as a target sees it: enter, move, then the drop when both were
// accepted. True when the target took the drop.
bool Deliver(QWidget* target, QPoint at, const QMimeData* data) {
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

std::unique_ptr<QMimeData> FileUrls(const std::vector<std::string>& files) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const std::string& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
  data->setUrls(urls);
  return data;
}

// Real media in a temporary folder.
struct Media {
  test::TempDir dir;
  std::string Jpeg(const std::string& name, int w, int h, test::Rgb colour = {200, 40, 40}) const {
    const std::string path = dir.File(name);
    return test::WriteJpeg(path, w, h, colour) ? path : std::string();
  }
  std::string Gif(const std::string& name) const {
    test::GifRecipe gif;
    gif.width = 30;
    gif.height = 20;
    gif.palette = {{255, 255, 255}, {20, 120, 220}};
    gif.frames = {test::SolidGifFrame(0, 0, 30, 20, 1, 10), test::SolidGifFrame(5, 5, 10, 10, 0, 10)};
    const std::string path = dir.File(name);
    return test::WriteGif(path, gif) ? path : std::string();
  }
  std::string Wav(const std::string& name, int ms) const {
    const std::string path = dir.File(name);
    return test::WriteWav(path, ms) ? path : std::string();
  }
  std::string Mp3(const std::string& name, int frames) const {
    const std::string path = dir.File(name);
    return test::WriteSilentMp3(path, frames) ? path : std::string();
  }
};

// A view of its own on an open project, outside any frame.
struct LoneView {
  test::FakePrompt prompt;
  CPelioSceneDoc doc;
  CElementsView view;
  Media media;
  FakePlayer player;
  explicit LoneView(int width = 300, int height = 400) {
    doc.SetUserPrompt(&prompt);
    doc.OpenEmptyProject();
    doc.GetElementsLibrary()->SetSoundPlayer(&player);
    view.Attach(&doc);
    view.resize(width, height);
    view.show();
    QCoreApplication::processEvents();
  }
  ~LoneView() { view.Attach(nullptr); }
  CElementsLibrary& Library() { return *doc.GetElementsLibrary(); }
  CElement* Import(const std::string& path) {
    CElement* e = Library().Import(path);
    if (!e) qWarning("could not import %s", path.c_str());
    return e;
  }
  // n pictures p0.jpg ... in the library.
  void ImportPictures(int n) {
    for (int i = 0; i < n; ++i) Import(media.Jpeg("p" + std::to_string(i) + ".jpg", 20 + i, 16));
  }
  QPoint CellCentre(int place) {
    return view.Grid().HitRect(place).center() - QPoint(view.horizontalScrollBar()->value(),
                                                        view.verticalScrollBar()->value());
  }
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(view.viewport(), button, Qt::NoModifier, at);
  }
  CElement* Selected() { return Library().GetSelected(); }
  std::unique_ptr<QMenu> Popup() { return view.BuildContextMenu(); }
};

// Counts the paints of a widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class ElementsViewTest : public QObject {
  Q_OBJECT
 private slots:
  void gridGeometryFollowsWidthAndCount_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("scroll");
    QTest::newRow("10 in 300") << 300 << 10 << 2 << 5 << QSize(246, 685);
    QTest::newRow("under 140 still one column") << 139 << 10 << 1 << 10 << QSize(123, 1370);
    QTest::newRow("three columns from 386") << 386 << 10 << 3 << 4 << QSize(369, 548);
    QTest::newRow("385 is two") << 385 << 3 << 2 << 2 << QSize(246, 274);
    QTest::newRow("empty library one row") << 300 << 0 << 2 << 1 << QSize(246, 137);
  }
  void gridGeometryFollowsWidthAndCount() {
    QFETCH(int, width);
    QFETCH(int, elements);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QSize, scroll);
    LoneView t(width, 300);
    t.ImportPictures(elements);
    const CElementsGrid grid = t.view.Grid();
    QCOMPARE(grid.Columns(), columns);
    QCOMPARE(grid.Rows(), rows);
    QCOMPARE(grid.ScrollSize(), scroll);
    // The scroll bars cover exactly that size.
    QCOMPARE(t.view.verticalScrollBar()->maximum(),
             std::max(0, scroll.height() - t.view.viewport()->height()));
    QCOMPARE(t.view.verticalScrollBar()->singleStep(), 137);
  }

  void closedProjectScrollsNothing() {
    LoneView t;
    t.ImportPictures(4);
    t.doc.DeleteContents();
    QCOMPARE(t.view.Grid().ScrollSize(), QSize(0, 0));
    QCOMPARE(t.view.Grid().Columns(), 1);
    QCOMPARE(t.view.verticalScrollBar()->maximum(), 0);
    QVERIFY(!t.view.BuildContextMenu());
    QVERIFY(!t.view.viewport()->acceptDrops());
  }

  void clickSelectsOnlyInsideAHitRectangle() {
    LoneView t;
    t.ImportPictures(3);
    const CElementsGrid grid = t.view.Grid();
    t.Click(t.CellCentre(1));
    QCOMPARE(t.Selected(), t.Library().ElementAt(1));
    QVERIFY(t.view.IsDragArmed());
    // Between two cells of a row.
    t.Click(QPoint(grid.HitRect(0).right() + 10, grid.HitRect(0).center().y()));
    QCOMPARE(t.Selected(), nullptr);
    QVERIFY(!t.view.IsDragArmed());
    t.Click(t.CellCentre(2));
    QCOMPARE(t.Selected(), t.Library().ElementAt(2));
    // On the lower part of a label, more than 114 pixels below the cell's top; a right
    // press there leaves nothing selected and the blank popup.
    const QPoint low = grid.CellOrigin(0) + QPoint(40, 116);
    QTest::mousePress(t.view.viewport(), Qt::RightButton, Qt::NoModifier, low);
    QTest::mouseRelease(t.view.viewport(), Qt::RightButton, Qt::NoModifier, low);
    QCOMPARE(t.Selected(), nullptr);
    const MenuShape blank = ShapeOf(*t.Popup());
    // Nothing plays, so there is nothing to stop.
    QCOMPARE(blank.ids, (std::vector<int>{cmd::kImportElement, cmd::kReloadAll}));
    QVERIFY(blank.grayed.empty());
    // Just inside the hit rectangle still selects.
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellOrigin(0) + QPoint(93, 113));
    QCOMPARE(t.Selected(), t.Library().ElementAt(0));
  }

  void keysMoveTheSelectionAndWrap() {
    LoneView t(300, 200);
    t.ImportPictures(7);
    t.view.setFocus();
    CElementsLibrary& lib = t.Library();
    // Previous without a selection selects the last.
    QTest::keyClick(&t.view, Qt::Key_Up);
    QCOMPARE(t.Selected(), lib.ElementAt(6));
    // It is scrolled into view: its row at the top, as far as the bar goes.
    QScrollBar* bar = t.view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), std::min(t.view.Grid().CellOrigin(6).y() - 7, bar->maximum()));
    // Next from the last wraps to the first, and scrolls back.
    QTest::keyClick(&t.view, Qt::Key_Tab);
    QCOMPARE(t.Selected(), lib.ElementAt(0));
    QCOMPARE(t.view.verticalScrollBar()->value(), 0);
    QTest::keyClick(&t.view, Qt::Key_Right);
    QTest::keyClick(&t.view, Qt::Key_Down);
    QCOMPARE(t.Selected(), lib.ElementAt(2));
    QTest::keyClick(&t.view, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(t.Selected(), lib.ElementAt(1));
    QTest::keyClick(&t.view, Qt::Key_Left);
    QTest::keyClick(&t.view, Qt::Key_Left);
    QCOMPARE(t.Selected(), lib.ElementAt(6));
    // Next without a selection selects the first.
    lib.Select(nullptr);
    QTest::keyClick(&t.view, Qt::Key_Down);
    QCOMPARE(t.Selected(), lib.ElementAt(0));
    // A wheel notch down scrolls one row.
    QWheelEvent wheel(QPointF(50, 50), t.view.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(t.view.viewport(), &wheel);
    QCOMPARE(bar->value(), 137);
  }

  void popupsOfAPictureAndASound() {
    LoneView t;
    CElement* picture = t.Import(t.media.Jpeg("pic.jpg", 40, 30));
    CElement* sound = t.Import(t.media.Wav("chime.wav", 300));
    CAction* action = t.doc.GetActionList()->AddAction();
    t.doc.SelectObject(action);
    CElementsLibrary& lib = t.Library();

    lib.Select(picture);
    MenuShape image = ShapeOf(*t.Popup());
    QCOMPARE(image.ids, (std::vector<int>{cmd::kAddToBackground, cmd::kAddToAction, 0, cmd::kDeleteElement,
                                          cmd::kReloadImages, 0, cmd::kImportElement, cmd::kReloadAll, 0,
                                          cmd::kExploreFolder, cmd::kFileProperties}));
    QCOMPARE(image.texts.first(), QStringLiteral("添加到背景(&B)"));
    lib.Select(sound);
    MenuShape quiet = ShapeOf(*t.Popup());
    QCOMPARE(quiet.ids, (std::vector<int>{cmd::kAddToBackground, cmd::kAddToAction, 0, cmd::kDeleteElement,
                                          cmd::kReloadSound, 0, cmd::kAudition, 0, cmd::kImportElement,
                                          cmd::kReloadAll, 0, cmd::kExploreFolder, cmd::kFileProperties}));
    // Auditioning the sound: the sound popup offers to stop, and so does the image's.
    t.view.RunCommand(cmd::kAudition);
    QCOMPARE(t.player.played, std::vector<std::string>{sound->GetFileName()});
    QVERIFY(!Has(ShapeOf(*t.Popup()), cmd::kAudition));
    QVERIFY(Has(ShapeOf(*t.Popup()), cmd::kStopAudition));
    lib.Select(nullptr);
    QCOMPARE(ShapeOf(*t.Popup()).ids,
             (std::vector<int>{cmd::kStopAudition, cmd::kImportElement, cmd::kReloadAll}));
    QCOMPARE(ShapeOf(*t.Popup()).texts.first(), QStringLiteral("停止试听(&P)"));
    lib.Select(picture);
    image = ShapeOf(*t.Popup());
    QVERIFY(Has(image, cmd::kStopAudition));
    QVERIFY(image.texts.contains(QStringLiteral("停止试听(&S)")));
    // The image popup never offers an audition, and the command does nothing for it.
    QVERIFY(!Has(image, cmd::kAudition));
    t.view.RunCommand(cmd::kStopAudition);
    QVERIFY(!t.player.playing);
    t.view.RunCommand(cmd::kAudition);
    QCOMPARE(t.player.played.size(), size_t(1));

    // With the background current there is no current action to add to.
    t.doc.SelectObject(t.doc.GetBackground());
    QVERIFY(!Has(ShapeOf(*t.Popup()), cmd::kAddToAction));
    lib.Select(sound);
    QVERIFY(!Has(ShapeOf(*t.Popup()), cmd::kAddToAction));
    // While the action is previewed both add items are grayed and do nothing.
    t.doc.SelectObject(action);
    action->SetPlaying(true);
    lib.Select(picture);
    const MenuShape previewing = ShapeOf(*t.Popup());
    QCOMPARE(previewing.grayed, (std::set<int>{cmd::kAddToBackground, cmd::kAddToAction}));
    t.view.RunCommand(cmd::kAddToAction);
    t.view.RunCommand(cmd::kAddToBackground);
    QTest::keyClick(&t.view, Qt::Key_Return);
    QCOMPARE(action->ImageCount(), 0);
    QCOMPARE(t.doc.GetBackground()->ImageCount(), 0);
    action->SetPlaying(false);
  }

  void reloadAllIsGrayedForAnEmptyLibrary() {
    LoneView t;
    QCOMPARE(ShapeOf(*t.Popup()).grayed, std::set<int>{cmd::kReloadAll});
  }

  void commandsAddToTheBackgroundAndTheAction() {
    LoneView t;
    CElement* big = t.Import(t.media.Jpeg("big.jpg", 620, 230));
    CElement* sound = t.Import(t.media.Mp3("tune.mp3", 20));
    CAction* action = t.doc.GetActionList()->AddAction();
    CUndoManager& undo = *t.doc.GetUndoManager();
    t.doc.SelectObject(action);
    t.Library().Select(big);
    const int steps = undo.UndoStepCount();
    t.view.RunCommand(cmd::kAddToBackground);
    CBackground* bg = t.doc.GetBackground();
    QCOMPARE(bg->ImageCount(), 1);
    // Fitted into the 310 x 230 design area and the background's only selection.
    QCOMPARE(bg->ImageAt(0)->GetWidth(), 310);
    QCOMPARE(bg->GetSelection(), std::vector<CSceneImage*>{bg->ImageAt(0)});
    QCOMPARE(undo.UndoStepCount(), steps + 1);
    // A sound goes to the background and makes it the current selection.
    t.doc.SelectObject(action);
    t.Library().Select(sound);
    t.view.RunCommand(cmd::kAddToBackground);
    QCOMPARE(bg->GetSound(), sound);
    QCOMPARE(t.doc.GetCurrentObject(), bg);
    // Enter and a double-click add to the current action.
    t.doc.SelectObject(action);
    t.Library().Select(big);
    QTest::keyClick(&t.view, Qt::Key_Enter);
    QCOMPARE(action->ImageCount(), 1);
    // As the platform sends it: the first click selects, the second press doubles it.
    t.Click(t.CellCentre(0));
    QTest::mouseDClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, t.CellCentre(0));
    QCOMPARE(action->ImageCount(), 2);
    QCOMPARE(action->GetSelection(), std::vector<CSceneImage*>{action->ImageAt(0)});
    // A double-click beside every cell adds nothing.
    t.Click(QPoint(5, 300));
    QTest::mouseDClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 300));
    QCOMPARE(action->ImageCount(), 2);
  }

  void folderAndPropertiesOfTheSelectedFile() {
    LoneView t;
    const std::string path = t.media.Gif("sun.gif");
    t.Library().Select(t.Import(path));
    QString opened;
    t.view.SetFolderOpener([&](const QString& folder) { opened = folder; });
    t.view.RunCommand(cmd::kExploreFolder);
    QCOMPARE(opened, QString::fromStdString(t.media.dir.path().string()));
    const CElement* shown = nullptr;
    t.view.SetPropertiesShower([&](const CElement& element) { shown = &element; });
    t.view.RunCommand(cmd::kFileProperties);
    QCOMPARE(shown, t.Selected());
    // Without a selection neither command does anything.
    t.Library().Select(nullptr);
    opened.clear();
    shown = nullptr;
    t.view.RunCommand(cmd::kExploreFolder);
    t.view.RunCommand(cmd::kFileProperties);
    QVERIFY(opened.isEmpty() && !shown);
  }

  void deleteKeyDeletesAndShowsTheNewSelection() {
    LoneView t;
    t.ImportPictures(3);
    CElementsLibrary& lib = t.Library();
    PaintCounter counter;
    t.view.viewport()->installEventFilter(&counter);
    lib.Select(lib.ElementAt(1));
    QTest::qWait(20);
    // Hint 150 alone repaints: the selection shows without any other change.
    const int before = counter.paints;
    lib.Select(lib.ElementAt(2));
    QTest::qWait(20);
    QVERIFY(counter.paints > before);
    t.view.setFocus();
    QTest::keyClick(&t.view, Qt::Key_Delete);
    QCOMPARE(lib.ElementCount(), 2);
    // The last was deleted: the new last is selected and drawn so.
    QCOMPARE(t.Selected(), lib.ElementAt(1));
    const QImage shot = t.view.viewport()->grab().toImage();
    const QPoint corner = t.view.Grid().SelectionRect(1, true).topLeft() + QPoint(1, 1);
    QCOMPARE(shot.pixelColor(corner), QColor(49, 106, 197));
    QCOMPARE(shot.pixelColor(t.view.Grid().SelectionRect(0, false).topLeft()), QColor(236, 233, 216));
    // An element in use is refused by the library with its message.
    CAction* action = t.doc.GetActionList()->AddAction();
    action->AddImage(static_cast<CImageElement*>(lib.ElementAt(0)));
    lib.Select(lib.ElementAt(0));
    QTest::keyClick(&t.view, Qt::Key_Delete);
    QCOMPARE(lib.ElementCount(), 2);
    QCOMPARE(t.prompt.MessageTexts().size(), size_t(1));
  }

  void droppedFilesGoIntoTheLibraryUntilAProject() {
    LoneView t;
    const std::string a = t.media.Jpeg("a.jpg", 10, 10);
    const std::string b = t.media.Jpeg("b.jpg", 12, 10);
    const std::string wav = t.media.Wav("w.wav", 200);
    auto two = FileUrls({a, wav});
    QVERIFY(Deliver(t.view.viewport(), QPoint(50, 50), two.get()));
    QCOMPARE(t.Library().ElementCount(), 2);
    QCOMPARE(t.Selected()->GetFileName(), wav);
    // A project among the files opens it and ends the drop.
    const std::string project = t.media.dir.File("Other.psn");
    {
      CPelioSceneDoc other;
      other.OpenEmptyProject();
      other.GetSceneInfo()->SetName("另一个");
      QVERIFY(other.SaveProject(project));
    }
    t.prompt.saveChanges.push_back(MsgAnswer::No);
    auto mixed = FileUrls({b, project, a});
    QVERIFY(Deliver(t.view.viewport(), QPoint(50, 50), mixed.get()));
    QCOMPARE(t.doc.GetPathName(), project);
    QCOMPARE(t.doc.GetSceneInfo()->GetName(), std::string("另一个"));
    QCOMPARE(t.Library().ElementCount(), 0);
    QVERIFY(!t.Library().FindByFileName(a));
    // The view shows the new, empty library.
    QCOMPARE(t.view.Grid().ScrollSize(), QSize(246, 137));
  }

  void thumbnailsAreMadeOncePerElement() {
    LoneView t;
    CElement* red = t.Import(t.media.Jpeg("red.jpg", 200, 100));
    t.Import(t.media.Wav("a.wav", 100));
    t.Import(t.media.Wav("b.wav", 100));
    const QImage first = t.view.viewport()->grab().toImage();
    const int made = t.view.Thumbnails().MadeCount();
    // One picture and the one sound picture.
    QCOMPARE(made, 2);
    t.view.viewport()->grab();
    t.view.viewport()->grab();
    QCOMPARE(t.view.Thumbnails().MadeCount(), made);
    // The 200 x 100 picture is fitted to 92 x 46, centred in the picture area.
    const QRect area = t.view.Grid().PictureRect(0);
    QCOMPARE(first.pixelColor(area.center()).red() > 150, true);
    QCOMPARE(first.pixelColor(area.topLeft() + QPoint(46, 10)), QColor(Qt::white));
    // A new picture in the file and a reload: made again, and shown.
    QVERIFY(test::WriteJpeg(red->GetFileName(), 50, 50, {20, 40, 220}));
    QVERIFY(red->Reload());
    const QImage second = t.view.viewport()->grab().toImage();
    QCOMPARE(t.view.Thumbnails().MadeCount(), made + 1);
    QVERIFY(second.pixelColor(area.center()).blue() > 150);
  }

  void missingFilesAreMarkedAndTooltipsTellTheFile() {
    LoneView t;
    const std::string path = t.media.Jpeg("gone.jpg", 40, 30);
    CElement* gone = t.Import(path);
    CElement* mp3 = t.Import(t.media.Mp3("tune.mp3", 40));
    CElement* wav = t.Import(t.media.Wav("tone.wav", 1500));
    QVERIFY(!t.view.IsMarkedMissing(gone));
    const QString tip = t.view.ToolTipOf(*gone);
    QVERIFY2(tip.contains(QString::fromStdString(path)), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("图片")) && tip.contains(QStringLiteral("40 × 30")), qPrintable(tip));
    const auto bytes = std::filesystem::file_size(path);
    QVERIFY2(tip.contains(QStringLiteral("%1 字节").arg(bytes)) || tip.contains(QLocale().toString(qint64(bytes))),
             qPrintable(tip));
    // 40 frames of 1152 samples at 44.1 kHz, and 1.5 s of PCM.
    QVERIFY2(t.view.ToolTipOf(*mp3).contains(QStringLiteral("0:01.0")), qPrintable(t.view.ToolTipOf(*mp3)));
    QVERIFY2(t.view.ToolTipOf(*wav).contains(QStringLiteral("0:01.5")), qPrintable(t.view.ToolTipOf(*wav)));
    QVERIFY(t.view.ToolTipOf(*wav).contains(QStringLiteral("声音")));

    const QImage before = t.view.viewport()->grab().toImage();
    std::filesystem::remove(path);
    QVERIFY(t.view.RefreshMissingFiles());
    QVERIFY(t.view.IsMarkedMissing(gone));
    QVERIFY(!t.view.IsMarkedMissing(mp3));
    QVERIFY(!t.view.RefreshMissingFiles());
    const QString missingTip = t.view.ToolTipOf(*gone);
    QVERIFY(missingTip.contains(QStringLiteral("文件已不存在")));
    QVERIFY(missingTip.contains(QString::fromStdString(path)));
    // The mark: red in the frame's top-right corner where white was.
    const QImage after = t.view.viewport()->grab().toImage();
    const QPoint mark = t.view.Grid().FrameRect(0).topRight() + QPoint(-7, 13);
    QCOMPARE(before.pixelColor(mark), QColor(Qt::white));
    QVERIFY(after.pixelColor(mark).red() > 150 && after.pixelColor(mark).green() < 80);
    // The file comes back: the mark goes.
    QVERIFY(test::WriteJpeg(path, 40, 30, {0, 0, 0}));
    QVERIFY(t.view.RefreshMissingFiles());
    QVERIFY(!t.view.IsMarkedMissing(gone));
  }

  void dragOntoATreeItemAddsToItsContainer() {
    apptest::SettingsFile file;
    Editor e;
    SmallScene scene(e.Doc());
    CElementsView* view = e.frame.ElementsBar()->View();
    CComponentsView* tree = e.frame.ComponentsBar()->View();
    tree->expandAll();
    Media media;
    CElement* pic = e.Doc().GetElementsLibrary()->Import(media.Jpeg("drag.jpg", 400, 300));
    QVERIFY(pic);
    QCoreApplication::processEvents();
    const int place = view->PlaceOf(pic);
    QVERIFY(place >= 0);
    view->ScrollIntoView(pic);
    const QPoint cell = view->Grid().HitRect(place).center() -
                        QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    CUndoManager& undo = *e.Doc().GetUndoManager();

    // Where the drag goes is decided at the release; the runner plays the target.
    QWidget* target = nullptr;
    QPoint at;
    bool taken = false;
    int runs = 0;
    view->SetDragRunner([&](std::unique_ptr<QMimeData> data) {
      ++runs;
      QVERIFY(view->IsDragging());
      QCOMPARE(view->viewport()->cursor().shape(), Qt::BitmapCursor);
      taken = target && Deliver(target, at, data.get());
    });
    auto drag = [&](QWidget* to, QPoint point) {
      target = to;
      at = point;
      taken = false;
      QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
      QMouseEvent move(QEvent::MouseMove, QPointF(cell + QPoint(30, 30)), view->viewport()->mapToGlobal(cell),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &move);
      QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell + QPoint(30, 30));
    };

    // Over the item of the empty action: a fitted image there, its only selection.
    const int steps = undo.UndoStepCount();
    drag(tree->viewport(), tree->visualItemRect(tree->FindItem(scene.empty)).center());
    QCOMPARE(runs, 1);
    QVERIFY(taken);
    QVERIFY(!view->IsDragging());
    QCOMPARE(scene.empty->ImageCount(), 1);
    CSceneImage* added = scene.empty->ImageAt(0);
    QCOMPARE(added->GetElement(), pic);
    QCOMPARE(added->GetWidth(), 306);  // 400 x 300 fitted into 310 x 230
    QCOMPARE(scene.empty->GetSelection(), std::vector<CSceneImage*>{added});
    QCOMPARE(e.Doc().GetCurrentObject(), added);
    QCOMPARE(undo.UndoStepCount(), steps + 1);
    e.Doc().UndoStep();
    QCOMPARE(scene.empty->ImageCount(), 0);

    // Over an image item: into that image's container.
    drag(tree->viewport(), tree->visualItemRect(tree->FindItem(scene.a)).center());
    QCOMPARE(scene.action->ImageCount(), 4);
    QCOMPARE(scene.action->ImageAt(0)->GetElement(), pic);

    // Over the tree below every item, over the library itself, or nowhere: nothing.
    const int images = scene.action->ImageCount() + scene.empty->ImageCount() + e.Doc().GetBackground()->ImageCount();
    const int steps2 = undo.UndoStepCount();
    tree->collapseAll();
    const QPoint below = tree->visualItemRect(tree->topLevelItem(0)).bottomLeft() + QPoint(5, 10);
    QVERIFY(!tree->itemAt(below) && tree->viewport()->rect().contains(below));
    drag(tree->viewport(), below);
    QVERIFY(!taken);
    drag(view->viewport(), cell);
    QVERIFY(!taken);
    drag(nullptr, {});
    QCOMPARE(runs, 5);
    QCOMPARE(scene.action->ImageCount() + scene.empty->ImageCount() + e.Doc().GetBackground()->ImageCount(),
             images);
    QCOMPARE(undo.UndoStepCount(), steps2);

    // A click without a move is no drag.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QCOMPARE(runs, 5);

    // Over the canvas's design area: a fitted image in the current container, its only
    // selection, one undo step; beside the design area nothing.
    CPelioSceneView* canvas = e.frame.Canvas();
    e.Doc().SelectObject(scene.empty);
    QCoreApplication::processEvents();
    const Rect design = canvas->DesignRect();
    const QPointF inside = canvas->Transform().ToWidget(design.left + 20, design.top + 20);
    const QPointF beside = canvas->Transform().ToWidget(design.left - 10, design.top + 20);
    const int steps3 = undo.UndoStepCount();
    drag(canvas->viewport(), beside.toPoint());
    QVERIFY(!taken);
    QCOMPARE(scene.empty->ImageCount(), 0);
    drag(canvas->viewport(), inside.toPoint());
    QVERIFY(taken);
    QCOMPARE(scene.empty->ImageCount(), 1);
    QCOMPARE(scene.empty->ImageAt(0)->GetWidth(), 306);
    QCOMPARE(scene.empty->GetSelection(), std::vector<CSceneImage*>{scene.empty->ImageAt(0)});
    QCOMPARE(undo.UndoStepCount(), steps3 + 1);
    e.Doc().SetModifiedFlag(false);
  }

  void deleteInTheFrameDeletesOneElement() {
    apptest::SettingsFile file;
    Editor e;
    e.Doc().OpenEmptyProject();
    Media media;
    CElementsLibrary* lib = e.Doc().GetElementsLibrary();
    for (int i = 0; i < 3; ++i) lib->Import(media.Jpeg("d" + std::to_string(i) + ".jpg", 10, 10));
    CElementsView* view = e.frame.ElementsBar()->View();
    QCoreApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->Grid().HitRect(0).center() - QPoint(0, view->verticalScrollBar()->value()));
    QCOMPARE(lib->GetSelected(), lib->ElementAt(0));
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }));
    // The frame's shortcut and the view's key are one deletion, not two.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(lib->ElementCount(), 2);
    QCOMPARE(lib->GetSelected(), lib->ElementAt(0));
    e.Doc().SetModifiedFlag(false);
  }

  void droppedOnTheDesignAreaAddsAFittedImage() {
    LoneView t;
    CElement* big = t.Import(t.media.Jpeg("big.jpg", 400, 300));
    CElement* other = t.Import(t.media.Jpeg("other.jpg", 10, 10));
    CAction* action = t.doc.GetActionList()->AddAction();
    t.doc.SelectObject(action);
    t.Library().Select(other);
    CUndoManager& undo = *t.doc.GetUndoManager();
    const int steps = undo.UndoStepCount();
    // The data names the dragged element, whatever the library's selection is now.
    auto data = CElementDrag::MakeMimeData(t.doc, *big);
    QVERIFY(CElementDrag::DropOnCurrentContainer(t.doc, data.get()));
    QCOMPARE(action->ImageCount(), 1);
    QCOMPARE(action->ImageAt(0)->GetElement(), big);
    QCOMPARE(action->ImageAt(0)->GetWidth(), 306);
    QCOMPARE(action->ImageAt(0)->GetHeight(), 230);
    QCOMPARE(action->GetSelection(), std::vector<CSceneImage*>{action->ImageAt(0)});
    QCOMPARE(undo.UndoStepCount(), steps + 1);
    // Data of another program, of another project or of a deleted element names nothing.
    QMimeData foreign;
    foreign.setData(CElementDrag::MimeType(), "1:ffff 0");
    QVERIFY(!CElementDrag::DropOnCurrentContainer(t.doc, &foreign));
    t.doc.UndoStep();
    QVERIFY(t.Library().Delete(other));
    auto stale = CElementDrag::MakeMimeData(t.doc, *other);
    QVERIFY(!CElementDrag::DropOnCurrentContainer(t.doc, stale.get()));
    QCOMPARE(action->ImageCount(), 0);
  }
};

QTEST_MAIN(ElementsViewTest)
#include "ElementsViewTest.moc"
