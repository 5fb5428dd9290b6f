// The main frame with the real document: the caption, the enable rules read from the
// open project, Delete following the focus, the timeline row following the selection,
// and the paths into the editor (open dialog, recent files, drops, save as).
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include "AppTestSupport.h"
#include "canvas/PelioSceneView.h"
#include "document/UndoManager.h"
#include "model/ElementsLibrary.h"
#include "model/SceneInfo.h"
#include "properties/PropertyView.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/ComponentsBar.h"
#include "shell/ComponentsView.h"
#include "shell/ElementsBar.h"
#include "shell/ElementsView.h"
#include "shell/MainToolBar.h"
#include "shell/OperationBar.h"
#include "shell/PropertyBar.h"
#include "timeline/FrameWin.h"
#include "timeline/LayerView.h"

using namespace pelio;
using apptest::Editor;
using apptest::SmallScene;

namespace {

// Writes a project of the document's own making with the given number of actions.
std::string WriteProject(const QString& folder, const QString& name, int actions) {
  const std::string path = (folder + QLatin1Char('/') + name).toStdString();
  CPelioSceneDoc doc;
  doc.OpenEmptyProject();
  // The callers rely on this exact number: they expect ActionCount() to be 2 for Two.psn and 3 for
  // Dropped.psn, so an empty project must not bring an action of its own.
  for (int i = 0; i < actions; ++i) doc.GetActionList()->AddAction();
  // A failed save comes back as an empty string, so that a caller can tell it from a usable path.
  return doc.SaveProject(path) ? path : std::string();
}

// Gives w the focus and then runs the pending events, so that anything the focus change has posted
// is handled before the caller asks for the focus widget or an enable rule.
void Focus(QWidget* w) {
  w->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
}

// A menu or a toolbar as lines: "-" for a separator, else the text, a tab and the
// accelerator (menus) or the button text, a tab and the tooltip (toolbars); the status
// prompts apart.
QStringList MenuLines(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions()) {
    // Invisible actions are left out, so an expected list holds just what the user would see in
    // the menu.
    if (!a->isVisible()) continue;
    // An action without an accelerator still gets its tab, because an empty key sequence turns
    // into an empty string: the expected line is then "导入元件(&I)\t". PortableText keeps the key
    // names independent of platform and language.
    if (a->isSeparator())
      out << QStringLiteral("-");
    else
      out << a->text() + QLatin1Char('\t') + a->shortcut().toString(QKeySequence::PortableText);
  }
  return out;
}

// Reads iconText(), not text(): the label on a button may differ from the menu text of the same
// action. Unlike MenuLines it takes hidden actions too.
QStringList ButtonLines(const QToolBar* bar) {
  QStringList out;
  for (const QAction* a : bar->actions())
    out << (a->isSeparator() ? QStringLiteral("-") : a->iconText() + QLatin1Char('\t') + a->toolTip());
  return out;
}

}  // namespace

class FrameTest : public QObject {
  Q_OBJECT
 private slots:
  void menusAndToolbarsReadAsTheCommandTable() {
    apptest::SettingsFile file;
    Editor e;
    const QList<QAction*> menus = e.frame.menuBar()->actions();
    const QStringList titles = {QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
                                QStringLiteral("场景(&S)"), QStringLiteral("动作(&A)"),
                                QStringLiteral("查看(&V)"), QStringLiteral("帮助(&H)")};
    // The sizes are compared first because a failed QCOMPARE leaves the function; the loop below
    // can then index titles and items with the positions of menus.
    QCOMPARE(menus.size(), titles.size());
    // Row n belongs to titles[n]. A text that ends in a bare tab stands for a command without an
    // accelerator.
    const QStringList items[] = {
        {"新建(&N)\tCtrl+N", "打开(&O)...\tCtrl+O", "导入元件(&I)\t", "关闭(&C)\tCtrl+W", "-",
         "保存(&S)\tCtrl+S", "另存为(&A)...\tCtrl+Shift+S", "-", "最近文件\t", "-", "退出(&X)\tCtrl+Q"},
        {"撤消(&U)\tCtrl+Z", "重复(&R)\tCtrl+Y", "-", "添加图片(&I)\t", "添加声音(&S)\t", "删除(&D)\tDel", "-",
         "上移一层(&P)\t", "下移一层(&W)\t", "前台显示(&F)\t", "后台显示(&A)\t", "-",
         "重新读入所有元件(&E)\t", "-", "选项(&O)...\t"},
        {"生成Pelio场景(&C)...\tCtrl+R", "生成安装包/压缩包(&Z)...\t", "-", "检查场景(&K)...\t"},
        {"添加动作(&A)\t", "删除动作(&D)\t", "预览动作(&P)\t", "聊天窗口预览(&W)\t"},
        {"工具栏(&T)\t", "操作栏(&O)\t", "状态栏(&S)\t", "-", "场景元件栏(&C)\t", "元件图库栏(&E)\t",
         "属性设置栏(&P)\t", "-", "放大(&I)\tCtrl++", "缩小(&U)\tCtrl+-", "实际大小(&Z)\tCtrl+0", "-",
         "显示运动路径\t"},
        {"帮助中心(&H)\tF1", "意见反馈(&F)\t", "-", "关于Pelio场景编辑器(&A)...\t"},
    };
    for (int i = 0; i < menus.size(); ++i) {
      QCOMPARE(menus[i]->text(), titles[i]);
      QCOMPARE(MenuLines(menus[i]->menu()), items[i]);
    }

    // Prompts and tooltips, some of them with their quirks.
    struct Tip {
      int id;
      const char* prompt;
      const char* tooltip;
    };
    // The texts are compared exactly, so the leading blank in the prompt of kGenerate is part of
    // what is expected.
    const Tip tips[] = {{cmd::kNew, "建立新文档", "新建"},
                        {cmd::kUndo, "撤消最后一步操作", "撤消(Ctrl+Z)"},
                        {cmd::kRedo, "重新执行先前已撤消的操作", "重新执行(Ctrl+Y)"},
                        {cmd::kDelete, "删除图片/动作", "删除当前所选择的图片或者动作"},
                        {cmd::kGenerate, " 生成Pelio场景", "生成...(Ctrl+R)"},
                        {cmd::kAddMedia, "添加图片或声音", "添加图片或声音"},
                        {cmd::kImportImages, "导入图片到元件库", "导入图片到元件库"},
                        {cmd::kTogglePropertyBar, "显示或隐藏属性设置栏", "显隐属性设置栏"}};
    for (const Tip& t : tips) {
      QCOMPARE(e.frame.Action(t.id)->statusTip(), QString::fromUtf8(t.prompt));
      QCOMPARE(e.frame.Action(t.id)->toolTip(), QString::fromUtf8(t.tooltip));
    }

    // QSKIP leaves the function here. The menus, prompts and tooltips above have been checked by
    // then, and just the two toolbar comparisons are passed over when the main bar has no actions.
    if (e.frame.MainToolBar()->actions().isEmpty()) QSKIP("the build could not draw the pictures");
    QCOMPARE(ButtonLines(e.frame.MainToolBar()),
             (QStringList{"新建\t新建", "打开\t打开", "保存\t保存", "-", "导入图片\t导入图片到元件库",
                          "添加动作\t添加动作", "-", "撤销\t撤消(Ctrl+Z)", "重复\t重新执行(Ctrl+Y)", "-",
                          "生成\t生成...(Ctrl+R)", "预览动作\t预览动作", "聊天窗口预览\t聊天窗口预览",
                          "打包\t生成安装包或者压缩包"}));
    QCOMPARE(ButtonLines(e.frame.OperationBar()),
             (QStringList{"添加\t添加图片或声音", "删除\t删除当前所选择的图片或者动作", "-", "上移\t上移一层",
                          "下移\t下移一层", "最上层\t前台显示", "最下层\t后台显示"}));
  }

  void captionFollowsTheDocument() {
    apptest::SettingsFile file;
    Editor e;
    // The caption is the project's name, a star while it is modified, then " - " and the program's
    // title; with no project open the name is 空.
    QCOMPARE(e.frame.windowTitle(), QStringLiteral("空 - Pelio场景编辑器"));
    e.frame.OnCommand(cmd::kNew);
    QVERIFY(e.Doc().IsOpen());
    // A new project is not saved yet: its caption says so.
    QCOMPARE(e.frame.windowTitle(), QStringLiteral("新场景* - Pelio场景编辑器"));
    // An untitled project is called after its scene.
    e.Doc().GetSceneInfo()->SetName("春节");
    // Neither UpdateCommandUI() nor the event loop runs between SetName() and this check, so the
    // caption has to follow the change of the scene's name at once.
    QCOMPARE(e.frame.windowTitle(), QStringLiteral("春节* - Pelio场景编辑器"));
    // Closing a new (modified) project asks first; No discards it.
    e.prompt.saveChanges.push_back(MsgAnswer::No);
    // The answer has to be in the queue before the command starts, because the question is asked
    // and answered inside OnCommand().
    e.frame.OnCommand(cmd::kClose);
    QVERIFY(!e.Doc().IsOpen());
    QCOMPARE(e.frame.windowTitle(), QStringLiteral("空 - Pelio场景编辑器"));
  }

  void cancelInTheSaveQuestionKeepsTheProject() {
    apptest::SettingsFile file;
    Editor e;
    e.frame.OnCommand(cmd::kNew);
    e.prompt.saveChanges.push_back(MsgAnswer::Cancel);
    e.frame.OnCommand(cmd::kClose);
    QVERIFY(e.Doc().IsOpen());
    // The window stays open as well.
    e.prompt.saveChanges.push_back(MsgAnswer::Cancel);
    // close() returns false when the window refuses its close event, which is how the second
    // Cancel shows up here.
    QVERIFY(!e.frame.close());
    // Both queued answers are meant for the two questions above, so the project is marked
    // unmodified before the editor is torn down.
    e.Doc().SetModifiedFlag(false);
  }

  void previewTurnsEditingOff() {
    apptest::SettingsFile file;
    Editor e;
    SmallScene s(e.Doc());
    // b is the middle image of three: it can move either way.
    s.action->SelectImage(s.b, true);
    // Undo and Redo are both expected to be enabled below, so building the scene must have left at
    // least two steps: one is taken back here and another still remains to be undone.
    e.Doc().UndoStep();  // something to redo as well
    // Selected anew after the undo, so that the checks rest on b whatever object the undo left
    // selected.
    s.action->SelectImage(s.b, true);
    const int editing[] = {cmd::kUndo,  cmd::kRedo, cmd::kUp,       cmd::kDown,
                           cmd::kFront, cmd::kBack, cmd::kAddImage, cmd::kAddSound};
    // The flag is changed on the model directly in this test, so the actions are brought up to
    // date by hand before their state is read.
    e.frame.UpdateCommandUI();
    for (int id : editing) QVERIFY2(e.frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
    QCOMPARE(e.frame.Action(cmd::kPreview)->text(), QStringLiteral("预览动作(&P)"));

    s.action->SetPlaying(true);
    e.frame.UpdateCommandUI();
    for (int id : editing) QVERIFY2(!e.frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
    // Preview must stay enabled while the action plays, since the same command stops it; its text
    // switches from 预览动作 to 停止动作 to say so.
    QVERIFY(e.frame.Action(cmd::kPreview)->isEnabled());
    QCOMPARE(e.frame.Action(cmd::kPreview)->text(), QStringLiteral("停止动作(&P)"));

    // With the action itself selected, Delete Action is held back by the playing alone: the same
    // selection enables it again once the preview has stopped.
    e.Doc().SelectObject(s.action);
    e.frame.UpdateCommandUI();
    QVERIFY(!e.frame.Action(cmd::kDeleteAction)->isEnabled());
    // The preview command stops it again.
    e.frame.OnCommand(cmd::kPreview);
    QVERIFY(!s.action->IsPlaying());
    // There is no UpdateCommandUI() before this line: after a command has run, the enable state
    // and the text are expected to be current already.
    QVERIFY(e.frame.Action(cmd::kDeleteAction)->isEnabled());
    QCOMPARE(e.frame.Action(cmd::kPreview)->text(), QStringLiteral("预览动作(&P)"));
    e.Doc().SetModifiedFlag(false);
  }

  void stackingCommandsMoveTheLastSelectedImage() {
    apptest::SettingsFile file;
    Editor e;
    SmallScene s(e.Doc());
    s.action->SelectImage(s.c, true);  // the front image
    e.frame.UpdateCommandUI();
    QVERIFY(!e.frame.Action(cmd::kUp)->isEnabled());
    QVERIFY(!e.frame.Action(cmd::kFront)->isEnabled());
    QVERIFY(e.frame.Action(cmd::kBack)->isEnabled());
    e.frame.OnCommand(cmd::kBack);
    // Index 0 is the front image and higher indexes lie further back. With three images, sending c
    // to the back takes it from 0 to 2, where Down is disabled and Up becomes possible.
    QCOMPARE(s.action->IndexOfImage(s.c), 2);
    e.frame.UpdateCommandUI();
    QVERIFY(!e.frame.Action(cmd::kDown)->isEnabled());
    QVERIFY(e.frame.Action(cmd::kUp)->isEnabled());
    e.Doc().SetModifiedFlag(false);
  }

  void deleteFollowsTheFocus() {
    apptest::SettingsFile file;
    Editor e;
    SmallScene s(e.Doc());
    QWidget* tree = e.frame.ComponentsBar()->View();
    e.Doc().SelectObject(s.action);
    struct Case {
      QWidget* focus;
      bool enabled;
    };
    // Moves the focus to each widget in turn and asks the enable rule afresh. The focus is
    // verified first, because a widget that did not take it would leave the rule answering for
    // another one. The message names the case and the widget's class, since one table holds
    // several widgets.
    auto check = [&](std::initializer_list<Case> cases, const char* what) {
      for (const Case& c : cases) {
        Focus(c.focus);
        QVERIFY2(QApplication::focusWidget() == c.focus, what);
        QVERIFY2(e.frame.IsEnabledNow(cmd::kDelete) == c.enabled,
                 qPrintable(QStringLiteral("%1 in %2").arg(what, c.focus->metaObject()->className())));
      }
    };
    // An action: only the tree deletes it.
    check({{tree, true},
           {e.frame.Canvas(), false},
           {e.frame.LayerView(), false},
           {e.frame.PropertyBar()->View(), false},
           {e.frame.ElementsBar()->View(), false}},
          "action");
    // An image: the tree, the canvas and the layer list; the frame grid only for a
    // keyframe at the current time other than 0.
    s.action->SelectImage(s.b, true);
    check({{tree, true},
           {e.frame.Canvas(), true},
           {e.frame.LayerView(), true},
           {e.frame.FrameWin()->Grid(), false},
           {e.frame.PropertyBar()->View(), false}},
          "image");
    // The grid refused Delete at time 0. Moving to 12 and adding a keyframe just there meets both
    // conditions, so the grid's answer turns to true.
    s.action->SetCurrentTime(12);
    s.b->AddKeyFrame(12);
    check({{e.frame.FrameWin()->Grid(), true}}, "keyframe");
    // The focus is still on the grid from the check before, so this Delete takes the keyframe at
    // 12 and leaves image b in place.
    e.frame.OnCommand(cmd::kDelete);
    QVERIFY(!s.b->HasKeyFrameAt(12));
    check({{e.frame.FrameWin()->Grid(), false}}, "keyframe gone");
    // The library deletes its selected element.
    e.Doc().GetElementsLibrary()->Select(s.picture);
    check({{e.frame.ElementsBar()->View(), true}}, "element");
    // From the canvas the image itself goes.
    Focus(e.frame.Canvas());
    // The library still has its selected element, yet the focus is on the canvas, so the same
    // command now removes b.
    e.frame.OnCommand(cmd::kDelete);
    // The deleted image stays a valid object that is marked as deleted; what shrinks is the
    // action's list, from three images to two.
    QVERIFY(s.b->IsDeleted());
    QCOMPARE(s.action->ImageCount(), 2);
    e.Doc().SetModifiedFlag(false);
  }

  void timelineRowFollowsTheSelection() {
    apptest::SettingsFile file;
    Editor e;
    SmallScene s(e.Doc());
    QVERIFY(!e.frame.IsTimelineShown());
    QCOMPARE(e.frame.TimelineHeight(), 0);
    struct Step {
      CSceneObject* selected;
      int height;
    };
    // The expected heights alternate between 160 and 0, so each step has to show or hide the row
    // and none can pass on what the step before left behind. An image counts by its owner: a lies
    // in the action and shows the row, bgImage lies in the background and hides it.
    const Step steps[] = {{s.action, 160}, {e.Doc().GetBackground(), 0}, {s.a, 160}, {s.bgImage, 0},
                          {s.empty, 160},  {e.Doc().GetSceneInfo(), 0}};
    for (const Step& step : steps) {
      e.Doc().SelectObject(step.selected);
      QCOMPARE(e.frame.TimelineHeight(), step.height);
      QCOMPARE(e.frame.IsTimelineShown(), step.height > 0);
    }
    // The height the user gives the row while an action is shown is the one it comes
    // back with.
    e.Doc().SelectObject(s.action);
    QSplitter* outer = e.frame.OuterSplitter();
    const QList<int> sizes = outer->sizes();
    // The first pane is the timeline row. The sum of the two sizes is kept, so the splitter has no
    // reason to scale them: 160 and 440 would become 120 and 480.
    outer->setSizes({120, sizes[0] + sizes[1] - 120});
    // QSplitter::setSizes() does not emit splitterMoved() as a drag of the handle does, so the new
    // height is handed over by hand.
    e.frame.RememberTimelineHeight();
    e.Doc().SelectObject(e.Doc().GetBackground());
    QCOMPARE(e.frame.TimelineHeight(), 0);
    e.Doc().SelectObject(s.c);
    // An image is selected this time, not the action: the remembered height belongs to the row and
    // not to the object that was selected when it was set.
    QCOMPARE(e.frame.TimelineHeight(), 120);
    e.Doc().SetModifiedFlag(false);
  }

  void openDialogStartsInDefaultDirAndOpensTheChoice() {
    apptest::SettingsFile file;
    // Written before the editor is built, so that the folder is in the settings when the editor
    // starts.
    file.Write(QByteArray("[Main]\nDefaultDir=") + file.Folder().toUtf8() + "\n");
    const std::string project = WriteProject(file.Folder(), QStringLiteral("Two.psn"), 2);
    QVERIFY(!project.empty());
    Editor e;
    e.prompt.files.push_back(project);
    e.frame.OnCommand(cmd::kOpen);
    QCOMPARE(e.prompt.events.front().choice.initialName, file.Folder().toStdString() + "/*.psn");
    QVERIFY(e.Doc().IsOpen());
    QCOMPARE(e.Doc().GetActionList()->ActionCount(), 2);
    // The name is that of the file without its extension, and there is no star, since a project
    // just read is unmodified.
    QCOMPARE(e.frame.windowTitle(), QStringLiteral("Two - Pelio场景编辑器"));
    QCOMPARE(e.frame.RecentFiles().Entries(), std::vector<std::string>{project});
    // With a project open the dialog proposes its folder.
    e.prompt.files.push_back(std::nullopt);
    e.frame.OnCommand(cmd::kOpen);
    QCOMPARE(e.prompt.events.back().choice.initialName, file.Folder().toStdString() + "/*.psn");
  }

  // The file is parsed once for the format check and the open; but when the open first
  // saves the changes over that very file, what opens is what was just saved.
  void reopeningTheProjectAfterSavingItOpensWhatWasSaved() {
    apptest::SettingsFile file;
    const std::string project = WriteProject(file.Folder(), QStringLiteral("Two.psn"), 2);
    QVERIFY(!project.empty());
    Editor e;
    QVERIFY(e.frame.OpenDocumentFile(project));
    QCOMPARE(e.Doc().GetActionList()->ActionCount(), 2);
    e.Doc().GetActionList()->AddAction();
    QVERIFY(e.Doc().IsModified());
    e.prompt.saveChanges.push_back(MsgAnswer::Yes);
    QVERIFY(e.frame.OpenDocumentFile(project));
    QCOMPARE(e.Doc().GetActionList()->ActionCount(), 3);
    // Not saved: the file as it is on disk.
    e.Doc().GetActionList()->AddAction();
    e.prompt.saveChanges.push_back(MsgAnswer::No);
    QVERIFY(e.frame.OpenDocumentFile(project));
    QCOMPARE(e.Doc().GetActionList()->ActionCount(), 3);
    QVERIFY(!e.Doc().IsModified());
  }

  void recentFileThatIsNoMarkupLeavesTheList() {
    apptest::SettingsFile file;
    const std::string good = WriteProject(file.Folder(), QStringLiteral("Good.psn"), 1);
    const std::string broken = (file.Folder() + QStringLiteral("/Broken.psn")).toStdString();
    const std::string notRead = (file.Folder() + QStringLiteral("/Empty.psn")).toStdString();
    {
      // The files live in a block of their own, so that their destructors write out and close them
      // before the editor reads them.
      QFile f(QString::fromStdString(broken));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("<PelioScene>");  // never closed
      QFile g(QString::fromStdString(notRead));
      QVERIFY(g.open(QIODevice::WriteOnly));
      g.write("<Other/>");  // well formed, but no project
    }
    // The numbers fix the order of the menu: entry 0 is the broken file, entry 1 the one that is
    // no project and entry 2 the good one.
    file.Write(QByteArray::fromStdString("[Recent File List]\nFile1=" + broken + "\nFile2=" + notRead +
                                         "\nFile3=" + good + "\n"));
    Editor e;
    e.frame.RefreshRecentFileMenu();
    QCOMPARE(e.frame.RecentFileActions().size(), size_t(3));
    // The file that is no markup document goes with the format message.
    e.frame.RecentFileActions()[0]->trigger();
    QCOMPARE(e.prompt.MessageTexts().front(), std::string(str::ShellBadProjectFile));
    // With the first entry gone the others move up, so index 0 below is now Empty.psn. The menu
    // follows the list without another RefreshRecentFileMenu().
    QCOMPARE(e.frame.RecentFiles().Entries(), (std::vector<std::string>{notRead, good}));
    // One that is markup but fails to load stays.
    e.frame.RecentFileActions()[0]->trigger();
    QVERIFY(!e.Doc().IsOpen());
    // Since the failed entry keeps its place, the good file is still at index 1 for the next
    // trigger.
    QCOMPARE(e.frame.RecentFiles().Entries().size(), size_t(2));
    // A good one opens and moves to the top.
    e.frame.RecentFileActions()[1]->trigger();
    QVERIFY(e.Doc().IsOpen());
    QCOMPARE(e.frame.RecentFiles().Entries(), (std::vector<std::string>{good, notRead}));
  }

  void projectDroppedOnTheWindowOpens() {
    apptest::SettingsFile file;
    const std::string project = WriteProject(file.Folder(), QStringLiteral("Dropped.psn"), 3);
    Editor e;
    e.frame.setAcceptDrops(true);
    // Both events hold just a pointer to this object, so it has to outlive the two sendEvent()
    // calls.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(project))});
    // Qt hands a drop to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&e.frame, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&e.frame, &drop);
    QVERIFY(e.Doc().IsOpen());
    QCOMPARE(e.Doc().GetActionList()->ActionCount(), 3);
  }

  void saveAsWritesTheProjectAndRenamesTheWindow() {
    apptest::SettingsFile file;
    Editor e;
    e.frame.OnCommand(cmd::kNew);
    // Changes the project, so that the save has something to write.
    e.frame.OnCommand(cmd::kAddAction);
    const std::string target = (file.Folder() + QStringLiteral("/Saved.psn")).toStdString();
    e.prompt.files.push_back(target);
    e.frame.OnCommand(cmd::kSaveAs);
    QVERIFY(QFile::exists(QString::fromStdString(target)));
    QVERIFY(!e.Doc().IsModified());
    QCOMPARE(e.frame.windowTitle(), QStringLiteral("Saved - Pelio场景编辑器"));
    QCOMPARE(e.frame.RecentFiles().Entries(), std::vector<std::string>{target});
    e.frame.UpdateCommandUI();
    // Save is disabled once nothing is left to write; the actions had to be refreshed first for
    // this to show.
    QVERIFY(!e.frame.Action(cmd::kSave)->isEnabled());
  }

  void generateWritesTheSceneUnderTheClient() {
    apptest::SettingsFile file;
    qputenv("PELIO_CLIENT_DIR", file.Folder().toUtf8());
    Editor e;
    e.frame.OnCommand(cmd::kNew);
    e.frame.OnCommand(cmd::kGenerate);
    // Unset before the first check, because a failed check leaves the function and the variable
    // would stay set for the tests that follow.
    qunsetenv("PELIO_CLIENT_DIR");
    // The folder is named after the scene, which for a new project is 新场景.
    const QString scene = file.Folder() + QStringLiteral("/ZIZiduv/Scene/新场景");
    QVERIFY(QFile::exists(scene + QStringLiteral("/Config.pvs")));
    QVERIFY(QFile::exists(scene + QStringLiteral("/VBScript.pvs")));
    QVERIFY(!e.prompt.Messages().empty());
    QCOMPARE(e.prompt.Messages().back().icon, MsgIcon::Information);
    e.Doc().SetModifiedFlag(false);
  }

  void addActionFromTheMenuSelectsIt() {
    apptest::SettingsFile file;
    Editor e;
    e.frame.OnCommand(cmd::kNew);
    e.frame.OnCommand(cmd::kAddAction);
    CSceneObject* current = e.Doc().GetCurrentObject();
    // The pointer is tested first, so a missing selection fails the test instead of being
    // dereferenced.
    QVERIFY(current && current->GetType() == ObjectType::Action);
    QVERIFY(e.frame.IsTimelineShown());
    e.Doc().SetModifiedFlag(false);
  }
};

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
