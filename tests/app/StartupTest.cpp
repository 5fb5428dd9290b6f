// Start-up and exit of the editor: placement from the settings, the start-up choice,
// the caption and the commands enabled with no project open.
#include <QAction>
#include <QCheckBox>
#include <QSplitter>
#include <QTest>

#include "AppTestSupport.h"
#include "env/Paths.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/PelioSceneApp.h"
#include "shell/SettingsBridge.h"
#include "shell/StartupDlg.h"

using namespace pelio;

class StartupTest : public QObject {
  Q_OBJECT

  // Starts the editor; the start-up dialog is answered by answer instead of a person.
  static std::unique_ptr<CPelioSceneApp> Start(const QStringList& args,
                                               std::function<int(CStartupDlg&)> answer = nullptr) {
    auto app = std::make_unique<CPelioSceneApp>();
    app->execStartup = answer ? answer : [](CStartupDlg&) { return int(QDialog::Rejected); };
    if (!app->Init(args)) return nullptr;
    return app;
  }

 private slots:
  void firstRunOpensMaximizedWithTheDefaultRectangle() {
    apptest::SettingsFile settings;
    auto app = Start({});
    QVERIFY(app);
    QVERIFY(app->Frame()->isMaximized());
    QCOMPARE(app->Settings().GetFrameRect(), QRect(QPoint(100, 100), QSize(800, 600)));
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
    settings.Write("[Main]\nState=1\nLeft=50\nTop=60\nRight=650\nBottom=560\nShowStartup=0\n");
    auto app = Start({});
    QVERIFY(app);
    QVERIFY(!app->Frame()->isMaximized());
    QVERIFY(!app->Frame()->isMinimized());
    QCOMPARE(app->Frame()->geometry(), QRect(50, 60, 600, 500));
    QCOMPARE(app->startupShown, 0);
    app->Frame()->setGeometry(70, 80, 640, 480);
    app->Frame()->close();
    app.reset();
    const QByteArray ini = settings.Read();
    QVERIFY2(ini.contains("State=1"), ini.constData());
    QVERIFY(ini.contains("Left=70") && ini.contains("Top=80"));
    QVERIFY(ini.contains("Right=710") && ini.contains("Bottom=560"));
    QVERIFY(ini.contains("ShowStartup=0"));
  }

  void projectOnTheCommandLineSkipsTheStartupDialog() {
    apptest::SettingsFile settings;
    const QString project = settings.Folder() + QStringLiteral("/Demo.psn");
    {
      QFile f(project);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<PelioScene>\r\n</PelioScene>\r\n");
    }
    auto app = Start({project});
    QVERIFY(app);
    QCOMPARE(app->startupShown, 0);
  }

  void tickingDontShowThenCancelStillTurnsTheDialogOff() {
    apptest::SettingsFile settings;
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
    QCOMPARE(CMainFrame::OpenDialogInitialName(projects + sep + "a.psn", "x"), projects + sep + "*.psn");
    QCOMPARE(CMainFrame::OpenDialogInitialName("", projects), projects + sep + "*.psn");
    QCOMPARE(CMainFrame::OpenDialogInitialName("", projects + sep), projects + sep);
    QCOMPARE(CMainFrame::OpenDialogInitialName("", ""), std::string());
  }

  void startupDecision() {
    QVERIFY(CStartupDlg::ShouldShow(true, false, false));
    QVERIFY(!CStartupDlg::ShouldShow(false, false, false));
    QVERIFY(!CStartupDlg::ShouldShow(true, true, false));
    QVERIFY(!CStartupDlg::ShouldShow(true, false, true));
  }

  void withoutAProjectOnlyTheAlwaysCommandsAreEnabled() {
    apptest::SettingsFile settings;
    auto app = Start({});
    QVERIFY(app);
    QCOMPARE(app->Frame()->windowTitle(), QStringLiteral("空 - Pelio场景编辑器"));
    app->Frame()->UpdateCommandUI();
    const std::set<int> enabled = {cmd::kNew,
                                   cmd::kOpen,
                                   cmd::kExit,
                                   cmd::kToggleToolBar,
                                   cmd::kToggleOperationBar,
                                   cmd::kToggleStatusBar,
                                   cmd::kToggleComponentsBar,
                                   cmd::kToggleElementsBar,
                                   cmd::kTogglePropertyBar,
                                   cmd::kHelpCenter,
                                   cmd::kFeedback,
                                   cmd::kAbout};
    for (const CommandInfo& c : CCommandTable::Commands()) {
      QAction* a = app->Frame()->Action(c.id);
      QVERIFY(a);
      QVERIFY2(a->isEnabled() == (enabled.count(c.id) == 1), qPrintable(QString::number(c.id)));
    }
    QVERIFY(app->Frame()->Action(cmd::kToggleElementsBar)->isChecked());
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
    QCOMPARE(frame->TimelineHeight(), 160);
    QList<int> sizes = frame->OuterSplitter()->sizes();
    frame->OuterSplitter()->setSizes({120, sizes[0] + sizes[1] - 120});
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
