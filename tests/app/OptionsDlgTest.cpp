// The options dialog: every change is in PelioScene.ini at once; the client's folder is
// kept only while "记住这个文件夹" is ticked.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "AppTestSupport.h"
#include "env/ClientLocator.h"
#include "shell/CommandIds.h"
#include "shell/OptionsDlg.h"

using namespace pelio;

// Drives the options dialog against a settings file made for the test and reads the file back
// after each change, so a value that waited for the dialog to close would fail. The SettingsFile
// comes first in each test, ahead of the settings, dialog or editor that work with it. FakePrompt
// stands in for the folder browser and answers from its queue. The last test reaches the command
// from the other side, through the main window's menu.
class OptionsDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void theLanguageIsStoredAtOnce() {
    apptest::SettingsFile file;
    file.Write("[Main]\nLanguage=en\n");
    CAppSettings settings;
    test::FakePrompt prompt;
    COptionsDlg dlg(settings, prompt);
    // The box maps index 0 to an empty Language value, 1 to zh_CN and 2 to en.
    QCOMPARE(dlg.LanguageBox()->currentIndex(), 2);
    QCOMPARE(dlg.LanguageBox()->itemText(2), QStringLiteral("English"));
    dlg.LanguageBox()->setCurrentIndex(1);
    QVERIFY2(file.Read().contains("Language=zh_CN"), file.Read().constData());
    dlg.LanguageBox()->setCurrentIndex(0);
    // The line break in the pattern matters: "Language=" alone would also match a leftover zh_CN.
    QVERIFY2(file.Read().contains("Language=\n"), file.Read().constData());
  }

  void theClientFolderIsKeptOnlyWhenRemembered() {
    apptest::SettingsFile file;
    qunsetenv("PELIO_CLIENT_DIR");
    // Both variables are set aside so that a client installed on the test machine cannot fill the
    // folder box.
    qputenv("WINEPREFIX", (file.Folder() + QStringLiteral("/no-wine")).toUtf8());
    CAppSettings settings;
    test::FakePrompt prompt;
    COptionsDlg dlg(settings, prompt);
    QVERIFY(!dlg.RememberFolderBox()->isChecked());
    QVERIFY(dlg.ClientFolderEdit()->text().isEmpty());

    const std::string chosen = (file.Folder() + QStringLiteral("/Pelio")).toStdString();
    prompt.folders.push_back(chosen);
    dlg.BrowseClientFolder();
    QVERIFY(dlg.RememberFolderBox()->isChecked());
    QVERIFY2(file.Read().contains(QByteArray("ClientInstallDir=") + chosen.c_str()), file.Read().constData());
    QCOMPARE(GetClientInstallDir(&settings), chosen);

    dlg.RememberFolderBox()->setChecked(false);
    QVERIFY2(file.Read().contains("ClientInstallDir=\n"), file.Read().constData());
    QCOMPARE(GetClientInstallDir(&settings), std::string());
    // Cancelling the folder browser changes nothing.
    prompt.folders.push_back("");
    dlg.BrowseClientFolder();
    QVERIFY(!dlg.RememberFolderBox()->isChecked());
    qunsetenv("WINEPREFIX");
  }

  void theEditMenuOpensIt() {
    apptest::SettingsFile file;
    apptest::Editor e;
    QAction* options = nullptr;
    // The entry is found by its command id, so a wrong caption fails the comparison below rather
    // than the search.
    for (QAction* menu : e.frame.menuBar()->actions())
      if (menu->text() == QStringLiteral("编辑(&E)"))
        for (QAction* a : menu->menu()->actions())
          if (a->data().toInt() == cmd::kOptions) options = a;
    QVERIFY(options);
    QCOMPARE(options->text(), QStringLiteral("选项(&O)..."));
    QVERIFY(options->isEnabled());
  }
};

QTEST_MAIN(OptionsDlgTest)
#include "OptionsDlgTest.moc"
