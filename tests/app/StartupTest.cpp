// Start-up and exit of the editor: placement from the settings, the start-up choice,
// the caption and the commands enabled with no project open.
#include <QAction>
#include <QCheckBox>
#include <QSplitter>
#include <QTest>
#include <QThreadPool>

#include "AppTestSupport.h"
#include "env/Paths.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/PelioSceneApp.h"
#include "shell/StartupDlg.h"
#include "support/FakePrompt.h"

using namespace pelio;

// Each test starts a whole editor through Start on its own settings file, which is declared before
// the editor and so outlives it. What the editor saves is read back after app.reset(), when it has
// been written. Only the prompt is shared between the tests.
class StartupTest : public QObject {
  Q_OBJECT

  // Every question of the editor goes to this prompt; it outlives the editors below.
  test::FakePrompt prompt_;

  // Starts the editor; the start-up dialog is answered by answer instead of a person.
  std::unique_ptr<CPelioSceneApp> Start(const QStringList& args,
                                        std::function<int(CStartupDlg&)> answer = nullptr) {
    // Only the recorded events are cleared. Answers queued in saveChanges stay, so a test has to
    // use up the ones it adds.
    prompt_.events.clear();
    auto app = std::make_unique<CPelioSceneApp>(&prompt_);
    // The hook must be in place before Init, which runs the start-up dialog. Without an answer the
    // dialog counts as cancelled, so no test waits for a person.
    app->execStartup = answer ? answer : [](CStartupDlg&) { return int(QDialog::Rejected); };
    // A null result means that start-up was refused. The editor is already destroyed by then, but
    // its messages can still be read from prompt_.
    if (!app->Init(args)) return nullptr;
    return app;
  }

 private slots:
  void firstRunOpensMaximizedWithTheDefaultRectangle() {
    apptest::SettingsFile settings;
    auto app = Start({});
    QVERIFY(app);
    QVERIFY(app->Frame()->isMaximized());
    // The settings keep the normal rectangle beside the maximized state, so the window has a size
    // to return to. Closing it while maximized must write these numbers and not the screen's size.
    QCOMPARE(app->Settings().GetFrameRect(), (Rect{100, 100, 900, 700}));
    QCOMPARE(app->startupShown, 1);
    app->Frame()->close();
    app.reset();
    const QByteArray ini = settings.Read();
    QVERIFY2(ini.contains("State=3"), ini.constData());
    QVERIFY(ini.contains("Left=100") && ini.contains("Top=100"));
    QVERIFY(ini.contains("Right=900") && ini.contains("Bottom=700"));
  }

  void savedPlacementIsUsedAndWrittenBack() {
    apptest::SettingsFile settings;
    // The file stores edges while QRect takes a size: 650 - 50 = 600 wide and 560 - 60 = 500 high.
    settings.Write("[Main]\nState=1\nLeft=50\nTop=60\nRight=650\nBottom=560\nShowStartup=0\n");
    auto app = Start({});
    QVERIFY(app);
    QVERIFY(!app->Frame()->isMaximized());
    QVERIFY(!app->Frame()->isMinimized());
    QCOMPARE(app->Frame()->geometry(), QRect(50, 60, 600, 500));
    QCOMPARE(app->startupShown, 0);
    // Written back as edges, this is 70 + 640 = 710 for Right and 80 + 480 = 560 for Bottom.
    app->Frame()->setGeometry(70, 80, 640, 480);
    app->Frame()->close();
    app.reset();
    const QByteArray ini = settings.Read();
    QVERIFY2(ini.contains("State=1"), ini.constData());
    QVERIFY(ini.contains("Left=70") && ini.contains("Top=80"));
    QVERIFY(ini.contains("Right=710") && ini.contains("Bottom=560"));
    QVERIFY(ini.contains("ShowStartup=0"));
  }

  void projectOnTheCommandLineIsOpenedWithoutTheStartupDialog() {
    apptest::SettingsFile settings;
    const std::string project = (settings.Folder() + QStringLiteral("/Demo.psn")).toStdString();
    {
      // A project written by the document itself, with one action.
      CPelioSceneDoc doc;
      doc.OpenEmptyProject();
      doc.GetActionList()->AddAction();
      QVERIFY(doc.SaveProject(project));
    }
    auto app = Start({QString::fromStdString(project)});
    QVERIFY(app);
    QCOMPARE(app->startupShown, 0);
    QVERIFY(app->Document().IsOpen());
    QCOMPARE(app->Document().GetActionList()->ActionCount(), 1);
    QCOMPARE(app->Frame()->windowTitle(), QStringLiteral("Demo - Pelio场景编辑器"));
    QVERIFY(prompt_.MessageTexts().empty());
    // The project is one of the recent files from now on, and stays so after exit.
    app->Frame()->RefreshRecentFileMenu();
    QCOMPARE(app->Frame()->RecentFileActions().size(), size_t(1));
    // The fixed recent-file entry is hidden once real files are listed in its place.
    QVERIFY(!app->Frame()->Action(cmd::kRecentFile)->isVisible());
    // No close() comes before this, so destroying the editor is enough to have the recent files
    // written.
    app.reset();
    QVERIFY(settings.Read().contains("[Recent File List]"));
    QVERIFY(settings.Read().contains(QByteArray("File1=") + QByteArray::fromStdString(project)));
  }

  void threadPoolKeepsToOneThreadUntilTheFirstPaint() {
    apptest::SettingsFile settings;
    // The pool belongs to the whole process, so a size that isn't given back would carry over into
    // the tests that follow.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    {
      auto app = Start({});
      QVERIFY(app);
      // Start returns before the event loop has run, so the window can't have been painted yet.
      // The QTRY_VERIFY below runs the loop until it has.
      QVERIFY(app->FirstPaintPending());
      QCOMPARE(pool->maxThreadCount(), 1);
      // The paint itself draws on the one thread; its size is back once it is over.
      QTRY_VERIFY(!app->FirstPaintPending());
      QCOMPARE(pool->maxThreadCount(), threads);
    }
    {
      // An editor that ends before its window was ever painted gives the size back too.
      auto app = Start({});
      QVERIFY(app);
      QVERIFY(app->FirstPaintPending());
      app.reset();
      QCOMPARE(pool->maxThreadCount(), threads);
    }
    {
      // Two editors waiting at once: the size comes back when neither waits any more.
      auto first = Start({});
      // The second editor starts while the pool is already down to one thread. The size given back
      // at the end must be the one from before the first editor, not the 1 the second one found.
      auto second = Start({});
      QVERIFY(first && second);
      first.reset();
      QCOMPARE(pool->maxThreadCount(), 1);
      second.reset();
      QCOMPARE(pool->maxThreadCount(), threads);
    }
  }

  void commandLineFileThatIsNoMarkupEndsStartUp() {
    apptest::SettingsFile settings;
    const QString bad = settings.Folder() + QStringLiteral("/bad.psn");
    {
      QFile f(bad);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("not <xml");
    }
    auto app = Start({bad});
    // Init fails for a file it can't parse, so no editor is left running with an empty document.
    // The user gets exactly one message.
    QVERIFY(!app);
    QCOMPARE(prompt_.MessageTexts(), std::vector<std::string>{"场景文件格式不正确——没有必须的场景信息！"});
  }

  void showStartupZeroSkipsTheDialog() {
    apptest::SettingsFile settings;
    settings.Write("[Main]\nShowStartup=0\n");
    auto app = Start({});
    QVERIFY(app);
    QCOMPARE(app->startupShown, 0);
    QVERIFY(!app->Document().IsOpen());
  }

  void choosingNewInTheStartupDialogCreatesAProject() {
    apptest::SettingsFile settings;
    // Choice 0 with Accepted stands for picking a new project and pressing OK. The asterisk in the
    // caption below marks it as modified.
    auto app = Start({}, [](CStartupDlg& dlg) {
      dlg.SetChoice(0);
      return int(QDialog::Accepted);
    });
    QVERIFY(app);
    QVERIFY(app->Document().IsOpen());
    QCOMPARE(app->Frame()->windowTitle(), QStringLiteral("新场景* - Pelio场景编辑器"));
    // A new project counts as modified: closing asks, and No lets the window go.
    prompt_.saveChanges.push_back(MsgAnswer::No);
    QVERIFY(app->Frame()->close());
    QVERIFY(prompt_.saveChanges.empty());
  }

  void tickingDontShowThenCancelStillTurnsTheDialogOff() {
    apptest::SettingsFile settings;
    // The dialog is rejected after the box is ticked, so the tick must be stored whichever way the
    // dialog ends. The second editor reads it back from the same settings file.
    auto app = Start({}, [](CStartupDlg& dlg) {
      dlg.DontShowBox()->click();
      return int(QDialog::Rejected);
    });
    QVERIFY(app);
    QCOMPARE(app->startupShown, 1);
    QVERIFY(!app->Settings().GetShowStartup());
    app.reset();
    QVERIFY(settings.Read().contains("ShowStartup=0"));

    auto second = Start({});
    QVERIFY(second);
    QCOMPARE(second->startupShown, 0);
  }

  void openDialogProposesAFolderAndPattern() {
    const std::string sep(1, kPathSeparator);
    const std::string projects = sep + "home" + sep + "me" + sep + "projects";
    // The folder of the last project wins over the default folder, here "x", and the file name
    // gives way to the pattern.
    QCOMPARE(CMainFrame::OpenDialogInitialName(projects + sep + "a.psn", "x"), projects + sep + "*.psn");
    QCOMPARE(CMainFrame::OpenDialogInitialName("", projects), projects + sep + "*.psn");
    // A folder that already ends in a separator is returned as it stands, without the pattern.
    QCOMPARE(CMainFrame::OpenDialogInitialName("", projects + sep), projects + sep);
    QCOMPARE(CMainFrame::OpenDialogInitialName("", ""), std::string());
  }

  void startupDecision() {
    // Of these combinations only a true first argument with the other two false shows the dialog;
    // each of the three can prevent it alone.
    QVERIFY(CStartupDlg::ShouldShow(true, false, false));
    QVERIFY(!CStartupDlg::ShouldShow(false, false, false));
    QVERIFY(!CStartupDlg::ShouldShow(true, true, false));
    QVERIFY(!CStartupDlg::ShouldShow(true, false, true));
  }

  void withoutAProjectOnlyTheAlwaysCommandsAreEnabled() {
    apptest::SettingsFile settings;
    // A recent file is listed, and stays enabled with the rest below.
    const QString listed = settings.Folder() + QStringLiteral("/listed.psn");
    settings.Write(QByteArray("[Recent File List]\nFile1=") + listed.toUtf8() + "\n");
    auto app = Start({});
    QVERIFY(app);
    QCOMPARE(app->Frame()->windowTitle(), QStringLiteral("空 - Pelio场景编辑器"));
    // The enabled states are brought up to date by hand here, because no event loop runs in this
    // test to do it.
    app->Frame()->UpdateCommandUI();
    const std::set<int> enabled = {cmd::kNew,
                                   cmd::kOpen,
                                   cmd::kRecentFile,
                                   cmd::kExit,
                                   cmd::kToggleToolBar,
                                   cmd::kToggleOperationBar,
                                   cmd::kToggleStatusBar,
                                   cmd::kToggleComponentsBar,
                                   cmd::kToggleElementsBar,
                                   cmd::kTogglePropertyBar,
                                   cmd::kHelpCenter,
                                   cmd::kFeedback,
                                   cmd::kAbout,
                                   cmd::kOptions};
    for (const CommandInfo& c : CCommandTable::Commands()) {
      QAction* a = app->Frame()->Action(c.id);
      QVERIFY(a);
      // The comparison works both ways: a command missing from the set must be disabled, so a new
      // command that is enabled without a project has to be added above.
      QVERIFY2(a->isEnabled() == (enabled.count(c.id) == 1), qPrintable(QString::number(c.id)));
    }
    QVERIFY(app->Frame()->Action(cmd::kToggleElementsBar)->isChecked());
    app->Frame()->RefreshRecentFileMenu();
    // The refresh creates the actions for the files, so the states are updated again before the
    // new entry is checked.
    app->Frame()->UpdateCommandUI();
    QCOMPARE(app->Frame()->RecentFileActions().size(), size_t(1));
    QVERIFY(app->Frame()->RecentFileActions()[0]->isEnabled());
    QCOMPARE(app->Frame()->RecentFileActions()[0]->text(), QStringLiteral("&1 ") + listed);
  }

  void timelineStartsCollapsedAndComesBackAtItsHeight() {
    apptest::SettingsFile settings;
    auto app = Start({});
    QVERIFY(app);
    CMainFrame* frame = app->Frame();
    QVERIFY(!frame->IsTimelineShown());
    QCOMPARE(frame->TimelineHeight(), 0);
    frame->RestoreTimeline();
    QVERIFY(frame->IsTimelineShown());
    // With no height remembered yet, the timeline opens at 160.
    QCOMPARE(frame->TimelineHeight(), 160);
    QList<int> sizes = frame->OuterSplitter()->sizes();
    // The timeline is the first pane. The two sizes keep their old sum, because QSplitter would
    // otherwise share out the difference and the timeline would not be exactly 120 high.
    frame->OuterSplitter()->setSizes({120, sizes[0] + sizes[1] - 120});
    // The height has to be remembered before the collapse, after which it reads as 0.
    frame->RememberTimelineHeight();
    frame->CollapseTimeline();
    QCOMPARE(frame->TimelineHeight(), 0);
    frame->CollapseTimeline();  // already collapsed: the saved height stays
    frame->RestoreTimeline();
    QCOMPARE(frame->TimelineHeight(), 120);
  }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
