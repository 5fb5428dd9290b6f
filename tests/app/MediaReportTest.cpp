// A project whose media moved: no question per file while it opens, one list after the
// window is up, and a file located there used by the project read again.
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "AppTestSupport.h"
#include "env/TextEncoding.h"
#include "model/SoundElement.h"
#include "shell/MediaReportDlg.h"
#include "support/MediaFixtures.h"

using namespace pelio;

namespace {

// A project in folder naming a picture and a sound by paths of another machine; the
// picture lies beside the project, the sound nowhere.
std::string MovedProject(const QTemporaryDir& dir) {
  const std::string folder = dir.path().toStdString();
  test::WriteJpeg(folder + "/sky.jpg", 8, 8, {1, 2, 3});
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"S\">\r\n<Designer Width=\"310\" Height=\"230\"/>\r\n"
      "<ElementsLibrary>\r\n<Element0 Name=\"sky\" FileName=\"/old/place/sky.jpg\"/>\r\n"
      "<Element1 Name=\"ding\" FileName=\"/old/place/ding.wav\"/>\r\n</ElementsLibrary>\r\n"
      "<Background Name=\"b\" Sound=\"/old/place/ding.wav\" MinWidth=\"50\" MinHeight=\"50\"/>\r\n"
      "<ActionList>\r\n</ActionList>\r\n</Scene>\r\n";
  const std::string path = folder + "/moved.psn";
  test::WriteBytes(path, text);
  return path;
}

}  // namespace

class MediaReportTest : public QObject {
  Q_OBJECT
 private slots:
  void oneListAfterTheOpenAndALocatedFileIsUsed() {
    apptest::SettingsFile settings;
    QTemporaryDir dir;
    const std::string project = MovedProject(dir);
    const std::string wav = dir.filePath(QStringLiteral("found.wav")).toStdString();
    QVERIFY(test::WriteWav(wav));
    apptest::Editor e;
    int shown = 0;
    e.frame.onMediaReport = [&](CMediaReportDlg& dialog) {
      ++shown;
      QTreeWidget* list = dialog.List();
      QCOMPARE(list->topLevelItemCount(), 2);
      QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("/old/place/sky.jpg"));
      QCOMPARE(list->topLevelItem(0)->text(2), dir.filePath(QStringLiteral("sky.jpg")));
      QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("/old/place/ding.wav"));
      // The missing one is selected to be located.
      QCOMPARE(list->currentItem(), list->topLevelItem(1));
      QVERIFY(dialog.LocateButton()->isEnabled());
      e.prompt.files.push_back(wav);
      dialog.LocateSelected();
      dialog.Confirm();
    };
    QVERIFY(e.Doc().OpenProject(project));
    // No question while reading: the list comes once the open is through.
    QVERIFY(e.prompt.Messages().empty());
    QTRY_COMPARE(shown, 1);
    QVERIFY(e.Doc().IsOpen());
    QVERIFY(e.Doc().GetBackground()->GetSound() != nullptr);
    QCOMPARE(QString::fromStdString(e.Doc().GetBackground()->GetSound()->GetFileName()), QString::fromStdString(wav));
    QVERIFY(e.Doc().IsModified());
    QVERIFY(e.Doc().GetMediaReport().missing.empty());
    // Read again: the list does not come back for what was just settled.
    QTest::qWait(20);
    QCOMPARE(shown, 1);
  }

  void skipAllKeepsTheProjectAsRead() {
    apptest::SettingsFile settings;
    QTemporaryDir dir;
    const std::string project = MovedProject(dir);
    apptest::Editor e;
    int shown = 0;
    e.frame.onMediaReport = [&](CMediaReportDlg& dialog) {
      ++shown;
      dialog.SkipAll();
    };
    QVERIFY(e.Doc().OpenProject(project));
    QTRY_COMPARE(shown, 1);
    QCOMPARE(e.Doc().GetElementsLibrary()->ElementCount(), 1);
    QVERIFY(e.Doc().GetBackground()->GetSound() == nullptr);
  }
};

QTEST_MAIN(MediaReportTest)
#include "MediaReportTest.moc"
