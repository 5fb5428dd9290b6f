// Autosave and crash recovery: the real editor is killed (SIGKILL) after edits, and the
// next start offers the recovery copy and restores the edits; a clean save removes the
// copy, "放弃" deletes it, and the user's own file is never written by the autosave.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSpinBox>
#include <QTest>

#include "AppTestSupport.h"
#include "env/FileOps.h"
#include "env/RecoveryStore.h"
#include "env/StringUtil.h"
#include "res/Strings.h"
#include "shell/Autosave.h"
#include "shell/CommandIds.h"
#include "shell/OptionsDlg.h"
#include "shell/PelioSceneApp.h"
#include "shell/StartupDlg.h"
#include "support/FakePrompt.h"
#include "support/TempDir.h"

using namespace pelio;

namespace {

// The recovery copies written into folder, by name.
QStringList CopiesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.psn")}, QDir::Files, QDir::Name);
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(50);
  }
  return true;
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString State() const { return dir_.filePath(QStringLiteral("state")); }
  QString Recovery() const { return dir_.filePath(QStringLiteral("state/PelioScene/recovery")); }
  QString Settings() const { return dir_.filePath(QStringLiteral("PelioScene.ini")); }

  // A saved project with one action.
  std::string SaveProject(const QString& name) {
    auto doc = test::MakeOpenDoc();
    test::FakePrompt prompt;
    doc->SetUserPrompt(&prompt);
    doc->GetActionList()->AddAction();
    const std::string path = dir_.filePath(name).toStdString();
    if (!doc->SaveProject(path)) return {};
    return path;
  }

 private slots:
  void init() {
    QDir(State()).removeRecursively();
    qputenv("XDG_STATE_HOME", State().toUtf8());
    qputenv("PELIO_SETTINGS", Settings().toUtf8());
    QFile f(Settings());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Main]\nShowStartup=0\nAutosaveSeconds=1\n");
  }

  void aKilledEditorsEditsAreOfferedAndRestored() {
    const std::string project = SaveProject(QStringLiteral("killed.psn"));
    QVERIFY(!project.empty());
    const std::string saved = test::ReadFileBytes(project);

    // The real editor, two actions added as the menu adds them, then killed once a copy
    // is on disk.
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), State());
    env.insert(QStringLiteral("PELIO_SETTINGS"), Settings());
    editor.setProcessEnvironment(env);
    editor.start(
        QStringLiteral(PELIO_EDITOR_PATH),
        {QString::fromStdString(project), QStringLiteral("--run-commands=%1,%1").arg(cmd::kAddAction)});
    QVERIFY(editor.waitForStarted());
    QVERIFY2(WaitFor([&] { return !CopiesIn(Recovery()).isEmpty(); }, 30000), "no recovery copy was written");
    // Let one more interval pass so the copy cannot be a half-made first one.
    QTest::qWait(1500);
    editor.kill();  // SIGKILL
    QVERIFY(editor.waitForFinished());
    QCOMPARE(editor.exitStatus(), QProcess::CrashExit);
    QCOMPARE(test::ReadFileBytes(project), saved);  // the user's file is untouched

    // The next start offers the copy; "恢复" opens it at the project's own path, modified.
    test::FakePrompt prompt;
    prompt.answers.push_back(MsgAnswer::Yes);
    {
      CPelioSceneApp app(&prompt);
      app.execStartup = [](CStartupDlg&) { return int(QDialog::Rejected); };
      QVERIFY(app.Init({}));
      QCOMPARE(prompt.MessageTexts(), std::vector<std::string>{FillIn(str::RecoveryOffer, project)});
      CPelioSceneDoc& doc = app.Document();
      QVERIFY(doc.IsOpen());
      QVERIFY(doc.IsModified());
      QCOMPARE(doc.GetPathName(), project);
      QCOMPARE(doc.GetActionList()->ActionCount(), 3);
      // Still on disk until saved: a second crash now would lose nothing either.
      QCOMPARE(CopiesIn(Recovery()).size(), 1);
      // A clean save writes the user's file and takes the copy away.
      app.Frame()->OnCommand(cmd::kSave);
      QVERIFY(!doc.IsModified());
      QVERIFY(WaitFor([&] { return CopiesIn(Recovery()).isEmpty(); }, 5000));
    }
    CPelioSceneDoc reread;
    reread.SetUserPrompt(&prompt);
    QVERIFY(reread.OnOpenDocument(project));
    QCOMPARE(reread.GetActionList()->ActionCount(), 3);
    // Offered once: nothing is left to offer.
    QCOMPARE(CRecoveryStore(Recovery().toStdString()).FindStale().size(), size_t(0));
  }

  void discardDeletesTheCopyAndACleanExitLeavesNone() {
    auto doc = test::MakeOpenDoc();
    doc->SetModifiedFlag(true);
    {
      // An editor with unsaved work whose store ends without cleaning up, as a kill does.
      CRecoveryStore crashed(Recovery().toStdString());
      QVERIFY(crashed.Write(*doc->ProjectFileBytes(std::string()), "", "新场景"));
    }
    test::FakePrompt prompt;
    prompt.answers.push_back(MsgAnswer::No);
    {
      CAutosave autosave(*doc, 1, Recovery().toStdString());
      QVERIFY(!autosave.OfferRecovery(prompt, [](const RecoveryCopy&) { return true; }));
      QVERIFY(CopiesIn(Recovery()).isEmpty());
      // A project with changes gets a copy of its own, written off the GUI thread ...
      autosave.WriteCopyNow();
      autosave.Flush();
      QCOMPARE(CopiesIn(Recovery()).size(), 1);
    }
    // ... which a clean exit removes.
    QVERIFY(QDir(Recovery()).entryList(QDir::Files).isEmpty());
  }

  void zeroSecondsWritesNoCopies() {
    auto doc = test::MakeOpenDoc();
    doc->SetModifiedFlag(true);
    CAutosave autosave(*doc, 0, Recovery().toStdString());
    QTest::qWait(1500);
    autosave.Flush();
    QVERIFY(CopiesIn(Recovery()).isEmpty());
  }

  void theOptionsDialogEditsTheSetting() {
    auto doc = test::MakeOpenDoc();
    CAppSettings settings;
    test::FakePrompt prompt;
    CAutosave autosave(*doc, settings.GetAutosaveSeconds(), Recovery().toStdString());
    COptionsDlg dlg(settings, prompt);
    autosave.AddOptionRow(dlg, settings);
    auto* field = dlg.findChild<QSpinBox*>();
    QVERIFY(field);
    QCOMPARE(field->value(), 1);
    QCOMPARE(field->minimum(), 0);  // shown as off
    field->setValue(0);
    QCOMPARE(settings.GetAutosaveSeconds(), 0);
    QFile f(Settings());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("AutosaveSeconds=0"));
    // Off takes effect at once: a project with changes gets no copy.
    doc->SetModifiedFlag(true);
    QTest::qWait(1500);
    autosave.Flush();
    QVERIFY(CopiesIn(Recovery()).isEmpty());
  }

  void theSettingDefaultsToAMinute() {
    QFile f(Settings());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Main]\nAutosaveSeconds=-4\n");
    f.close();
    QCOMPARE(CAppSettings().GetAutosaveSeconds(), 60);
    QVERIFY(QFile::remove(Settings()));
    QCOMPARE(CAppSettings().GetAutosaveSeconds(), 60);
  }
};

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
