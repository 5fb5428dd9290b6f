// The editor's command line: help and version answered without a display, bad usage
// refused, one project path, a missing project named once the window is up.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "env/Version.h"
#include "shell/EditorCommandLine.h"
#include "shell/PelioSceneApp.h"
#include "shell/StartupDlg.h"

using namespace pelio;

namespace {

// What one child process left behind. status is the exit code only after a normal exit. It stays
// -1 when the program could not start, ran past the time limit or crashed, so a comparison with 0
// or 2 fails in each of those cases. After a timeout out and err are empty too.
struct Run {
  int status = -1;
  QString out, err;
};

// The real program with no display at all (unless extra names one), in the given language.
Run RunEditor(const QStringList& args, const QString& language = QStringLiteral("zh_CN"),
              const QStringList& extra = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Left in place, these would let the child reach the display of the session running the tests,
  // and a start-up that needs one would go unnoticed.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(QString::fromLatin1(name));
  // Output is compared word for word, so the language is set for each run and not inherited.
  env.insert(QStringLiteral("LANGUAGE"), language);
  env.insert(QStringLiteral("PELIO_SETTINGS"), QStringLiteral("/nonexistent/PelioScene.ini"));
  // Applied last, so an entry here replaces the values set above; the font test swaps the settings
  // path this way. The split is at the first '=' only: "A=b=c" gives the name "A" and the value
  // "b=c".
  for (const QString& assignment : extra)
    env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(PELIO_EDITOR_PATH), args);
  Run r;
  // The limit is 30 seconds. On failure the Run goes back with its defaults, and p kills a child
  // that is still running when it is destroyed.
  if (!p.waitForFinished(30000)) return r;
  // After a crash exitCode() means nothing, so -1 stands in for it.
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void helpAndVersionExitWithoutADisplay() {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
      const Run zh = RunEditor({option});
      QCOMPARE(zh.status, 0);
      QVERIFY2(zh.out.startsWith(QStringLiteral("用法：pelioscene [选项] [场景工程.psn]")),
               qPrintable(zh.out));
      QVERIFY(zh.out.contains(QStringLiteral("--version")));
    }
    const Run en = RunEditor({QStringLiteral("--help")}, QStringLiteral("en_US"));
    QCOMPARE(en.status, 0);
    QVERIFY2(en.out.startsWith(QStringLiteral("Usage: pelioscene [options] [PROJECT.psn]")),
             qPrintable(en.out));
    const Run version = RunEditor({QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    // The whole output is compared, so one extra line on standard output fails here. The number
    // comes from GetVersionText and needs no edit when the version changes.
    QCOMPARE(version.out, QStringLiteral("pelioscene %1\n").arg(QString::fromStdString(GetVersionText())));
    QVERIFY(version.err.isEmpty());
  }

  // Refusal means exit status 2 and a message on standard error, with standard output left empty
  // so that a script reading it gets nothing. The option is reported without its dashes.
  void badUsageIsRefusedWithAUsageLine() {
    const Run unknown = RunEditor({QStringLiteral("--frobnicate")}, QStringLiteral("en_US"));
    QCOMPARE(unknown.status, 2);
    QVERIFY(unknown.out.isEmpty());
    QCOMPARE(unknown.err,
             QStringLiteral("pelioscene: unknown option 'frobnicate'\nUsage: pelioscene [options] "
                            "[PROJECT.psn] (pelioscene --help lists the options)\n"));
    const Run two = RunEditor({QStringLiteral("a.psn"), QStringLiteral("b.psn")});
    QCOMPARE(two.status, 2);
    QVERIFY2(two.err.startsWith(QStringLiteral("pelioscene：只能给出一个场景工程\n用法：")),
             qPrintable(two.err));
  }

  void aMachineWithoutChineseFontsIsToldOnce() {
    QTemporaryDir dir;
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%1/cache</cachedir>"
                       "</fontconfig>\n")
            .arg(dir.path())
            .toUtf8());
    // Closing flushes the buffered text; the child could otherwise read an empty or cut-off
    // configuration.
    conf.close();
    // Unlike the help runs, these must bring up a window, so they name a platform that needs no
    // display.
    const QStringList offscreen = {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                   QStringLiteral("PELIO_SETTINGS=") + dir.filePath(QStringLiteral("x.ini"))};
    // The configuration's one font directory is the temporary folder, which holds no fonts. The
    // option makes the program end by itself; without it the run would last until the time limit
    // and report -1.
    const Run without =
        RunEditor({QStringLiteral("--quit-when-shown")}, QStringLiteral("en_US"),
                  offscreen + QStringList{QStringLiteral("FONTCONFIG_FILE=") + conf.fileName()});
    QCOMPARE(without.status, 0);
    // Counted rather than searched for: a message given twice fails just like a missing one.
    QCOMPARE(without.err.count(QStringLiteral("pelioscene: no font with Chinese glyphs was found")), 1);
    // Set up by the README, the machine has one: nothing is said.
    const Run with = RunEditor({QStringLiteral("--quit-when-shown")}, QStringLiteral("en_US"), offscreen);
    QCOMPARE(with.status, 0);
    QVERIFY2(!with.err.contains(QStringLiteral("Chinese glyphs")), qPrintable(with.err));
  }

  void parsesTheProjectAndTheOptionsOfScriptsAndQt() {
    struct Case {
      QStringList args;
      EditorCommandLine::Outcome outcome;
      QString project;
    };
    const QString dir = QStringLiteral("--screenshot=/tmp/shots");
    // In the -platform row "offscreen" is the option's value; taken for a path, it would make
    // x.psn a second project and turn the outcome into Error. After "--" a leading dash no longer
    // marks an option. With --help the project stays empty although x.psn was given.
    const Case cases[] = {
        {{}, EditorCommandLine::Outcome::Run, {}},
        {{QStringLiteral("Demo.psn")}, EditorCommandLine::Outcome::Run, QStringLiteral("Demo.psn")},
        {{dir, QStringLiteral("Demo.psn")}, EditorCommandLine::Outcome::Run, QStringLiteral("Demo.psn")},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("x.psn")},
         EditorCommandLine::Outcome::Run,
         QStringLiteral("x.psn")},
        {{QStringLiteral("--"), QStringLiteral("-odd.psn")},
         EditorCommandLine::Outcome::Run,
         QStringLiteral("-odd.psn")},
        {{QStringLiteral("-v")}, EditorCommandLine::Outcome::Version, {}},
        {{QStringLiteral("x.psn"), QStringLiteral("--help")}, EditorCommandLine::Outcome::Help, {}},
        {{QStringLiteral("-x")}, EditorCommandLine::Outcome::Error, {}},
    };
    for (const Case& c : cases) {
      const EditorCommandLine line = EditorCommandLine::Parse(c.args);
      // The arguments are the failure message, since they alone tell which row went wrong.
      QVERIFY2(line.outcome == c.outcome, qPrintable(c.args.join(QLatin1Char(' '))));
      QCOMPARE(line.project, c.project);
    }
    const EditorCommandLine shots = EditorCommandLine::Parse({dir, QStringLiteral("--quit-when-shown")});
    QCOMPARE(shots.screenshotDir, QStringLiteral("/tmp/shots"));
    QVERIFY(shots.quitWhenShown);
  }

  void aMissingProjectOpensTheEditorAndNamesIt() {
    apptest::SettingsFile settings;
    test::FakePrompt prompt;
    // Declared after prompt because it keeps using that object: locals are destroyed in reverse
    // order, so app goes first.
    CPelioSceneApp app(&prompt);
    // Answers the start-up dialog at once; a modal dialog would otherwise wait for a user.
    app.execStartup = [](CStartupDlg&) { return int(QDialog::Rejected); };
    const QString missing = settings.Folder() + QStringLiteral("/gone.psn");
    QVERIFY(app.Init({missing}));
    QVERIFY(app.Frame()->isVisible());
    QVERIFY(!app.Document().IsOpen());
    // Comparing the whole list proves there is exactly one message, which also makes front() below
    // valid.
    QCOMPARE(prompt.MessageTexts(), std::vector<std::string>{"找不到文件：" + missing.toStdString()});
    QCOMPARE(prompt.Messages().front().icon, MsgIcon::Exclamation);
    // No project came up, so the start-up choice is offered as on any start without one.
    QCOMPARE(app.startupShown, 1);
    app.Frame()->close();
  }
};

QTEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
