// What reaches the main window itself: files dropped outside the panes, Delete after the
// focus left the panes, the extra shortcuts and the unsaved-changes mark in the caption.
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

#include "AppTestSupport.h"
#include "model/Action.h"
#include "model/ElementsLibrary.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/ComponentsBar.h"
#include "shell/ComponentsView.h"
#include "shell/MainToolBar.h"
#include "support/MediaFixtures.h"

using namespace pelio;

namespace {

// Drops files on the frame outside every pane, offering Move as a file manager may; the
// action the frame settled on.
Qt::DropAction DropOnFrame(CMainFrame& frame, const QStringList& paths) {
  // The events only point to this object and do not own it, so it has to outlive both sends.
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  data.setUrls(urls);
  // Halfway across and 5 pixels below the top edge, which keeps the point clear of the panes.
  const QPointF at(frame.width() / 2.0, 5.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  // Move is preset on both events, so a handler that merely accepts the proposed action would give
  // back Move, and the tests that expect Copy would fail.
  enter.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(&frame, &enter);
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(&frame, &drop);
  // An unaccepted drop still holds the preset Move, so the accepted flag has to be checked before
  // the action is believed.
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

}  // namespace

// Each test builds its own settings and editor, with the settings first so that they exist before
// the frame and outlast it. Input goes in as real Qt events or through OnCommand, and results are
// read from the document, the caption and the prompt, which records messages and supplies queued
// answers.
class FrameInputTest : public QObject {
  Q_OBJECT
 private slots:
  void aDroppedPictureGoesIntoTheCurrentContainerAsACopy() {
    apptest::SettingsFile settings;
    apptest::Editor e;
    apptest::SmallScene scene(e.Doc());
    e.Doc().SelectObject(scene.empty);
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("sky.jpg"));
    QVERIFY(test::WriteJpeg(jpg.toStdString(), 8, 8, {200, 0, 0}));
    // Copy matters because a file manager told Move may delete its source file; the existence
    // check below covers the same promise.
    QCOMPARE(DropOnFrame(e.frame, {jpg}), Qt::CopyAction);
    QCOMPARE(scene.empty->ImageCount(), 1);
    QVERIFY(QFile::exists(jpg));
    QVERIFY(e.prompt.Messages().empty());
  }

  void aDropWithoutAProjectSaysToOpenOneFirst() {
    apptest::SettingsFile settings;
    apptest::Editor e;
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("sky.jpg"));
    QVERIFY(test::WriteJpeg(jpg.toStdString(), 8, 8, {200, 0, 0}));
    // The drop is still accepted as a copy with no project open; the refusal shows up as a
    // message. Comparing the whole list also proves that it appears exactly once.
    QCOMPARE(DropOnFrame(e.frame, {jpg}), Qt::CopyAction);
    QVERIFY(!e.Doc().IsOpen());
    QCOMPARE(e.prompt.MessageTexts(), (std::vector<std::string>{std::string(str::DropNeedsProject)}));
  }

  void aDroppedProjectOpens() {
    apptest::SettingsFile settings;
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.psn"));
    {
      // The inner scope destroys this document before the editor starts, so the drop has to load
      // the project from disk.
      auto doc = test::MakeOpenDoc();
      QVERIFY(doc->SaveProject(project.toStdString()));
    }
    apptest::Editor e;
    DropOnFrame(e.frame, {project});
    QVERIFY(e.Doc().IsOpen());
    QCOMPARE(QString::fromStdString(e.Doc().GetPathName()), project);
  }

  void deleteStillFollowsThePaneAfterTheFocusLeftIt() {
    apptest::SettingsFile settings;
    apptest::Editor e;
    apptest::SmallScene scene(e.Doc());
    e.Doc().SelectObject(scene.empty);
    e.frame.ComponentsBar()->View()->setFocus();
    // Lets pending focus events arrive before the command state is read.
    QCoreApplication::processEvents();
    QVERIFY(e.frame.IsEnabledNow(cmd::kDelete));
    // A toolbar button or a closed dialog leaves the focus outside every pane.
    e.frame.MainToolBar()->setFocusPolicy(Qt::StrongFocus);
    e.frame.MainToolBar()->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(e.frame.IsEnabledNow(cmd::kDelete));
    e.frame.OnCommand(cmd::kDelete);
    // Deletion marks the object and leaves it in memory, so the pointer can still be read here.
    QVERIFY(scene.empty->IsDeleted());
  }

  void shortcutsEveryEditorHas() {
    apptest::SettingsFile settings;
    apptest::Editor e;
    apptest::SmallScene scene(e.Doc());
    scene.a->SetName("renamed");
    // Undo brings the name back to "a" and gives Ctrl+Shift+Z something to redo.
    e.frame.OnCommand(cmd::kUndo);
    QCOMPARE(QString::fromStdString(scene.a->GetName()), QStringLiteral("a"));
    // Qt does not fire the shortcut of a disabled action, so the command state is refreshed once
    // redo has become possible.
    e.frame.UpdateCommandUI();
    QTest::keyClick(&e.frame, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QString::fromStdString(scene.a->GetName()), QStringLiteral("renamed"));
    // The redo left the project modified, so closing asks about saving. The answer must be queued
    // before the key press; No closes without writing a file.
    e.prompt.saveChanges.push_back(MsgAnswer::No);
    QTest::keyClick(&e.frame, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!e.Doc().IsOpen());
  }

  void theCaptionMarksUnsavedChanges() {
    apptest::SettingsFile settings;
    QTemporaryDir dir;
    apptest::Editor e;
    e.frame.OnCommand(cmd::kNew);
    // A new project counts as unsaved from the start, before any edit.
    QVERIFY(e.frame.windowTitle().startsWith(QStringLiteral("新场景*")));
    // The project has no path yet, so Save asks for one and takes this queued name. The caption
    // then shows "saved", without the .psn extension or the asterisk.
    e.prompt.files.push_back(dir.filePath(QStringLiteral("saved.psn")).toStdString());
    e.frame.OnCommand(cmd::kSave);
    QCOMPARE(e.frame.windowTitle(), QStringLiteral("saved - Pelio场景编辑器"));
    e.Doc().GetSceneInfo()->SetName("改过");
    // The rename went straight to the model and not through a command, so the caption is refreshed
    // explicitly before it is compared.
    e.frame.UpdateCommandUI();
    QCOMPARE(e.frame.windowTitle(), QStringLiteral("saved* - Pelio场景编辑器"));
  }
};

QTEST_MAIN(FrameInputTest)
#include "FrameInputTest.moc"
