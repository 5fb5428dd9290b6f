// Generate and Pack in the editor: the work runs beside a progress dialog that is on
// screen and painted before the first file, names the file being written, and stops on
// Cancel without leaving a half-written scene folder or package.
#include <QDir>
#include <QPushButton>
#include <QThread>
#include <QtTest>
#include <filesystem>

#include "AppTestSupport.h"
#include "env/StringUtil.h"
#include "model/Action.h"
#include "model/ImageElement.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/QtText.h"
#include "shell/WorkProgressDlg.h"
#include "support/MediaFixtures.h"

using namespace pelio;
namespace fs = std::filesystem;

namespace {

// Watches for the progress dialog: whether it was painted when the work showed its first
// text, every text, and a Cancel clicked when a text names cancelAt.
class CProgressWatch : public QObject {
 public:
  // The dialog is created inside the command under test, so no pointer to it exists beforehand. A
  // filter on the application sees its Show event instead, which means the watch must be
  // constructed before the command runs.
  explicit CProgressWatch(QString cancelAt = {}) : cancelAt_(std::move(cancelAt)) {
    qApp->installEventFilter(this);
  }
  ~CProgressWatch() override { qApp->removeEventFilter(this); }

  bool paintedAtFirstText = false;
  bool visibleAtFirstText = false;
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<CWorkProgressDlg*>(watched);
    // A dialog can be shown more than once; comparing with seen_ keeps a repeated Show from
    // connecting again and recording each text twice.
    if (dialog && event->type() == QEvent::Show && dialog != seen_) {
      seen_ = dialog;
      connect(dialog, &CWorkProgressDlg::textShown, this, [this, dialog](const QString& text) {
        // An empty list marks the first text, so both flags are read before the text is appended.
        // They stay false if no text ever arrives.
        if (texts.isEmpty()) {
          paintedAtFirstText = dialog->WasPainted();
          visibleAtFirstText = dialog->isVisible();
        }
        texts << text;
        // The emptiness test has to come first: QString::contains is true for an empty string, so
        // a watch without cancelAt would otherwise cancel at the first text.
        if (!cancelAt_.isEmpty() && text.contains(cancelAt_) && dialog->CancelButton()->isEnabled())
          QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
      });
    }
    // False passes the event on. True would swallow events for the whole application, the dialog's
    // Show and paint among them.
    return false;
  }

 private:
  QString cancelAt_;
  CWorkProgressDlg* seen_ = nullptr;
};

// The scene "Progress": three real JPEG pictures in one action.
void ThreePictures(CPelioSceneDoc& doc, const QString& folder) {
  doc.OpenEmptyProject();
  doc.GetSceneInfo()->AssignName("Progress");
  CAction* action = doc.GetActionList()->AddAction();
  for (const char* name : {"first", "second", "third"}) {
    const std::string path = (folder + "/" + name + ".jpg").toStdString();
    // A failing QVERIFY returns from this helper only; the calling test carries on with an
    // unfinished scene.
    QVERIFY(test::WriteJpeg(path, 8, 6, {200, 10, 10}));
    CImageElement* picture = test::AddPicture(doc, name, 8, 6, path);
    QVERIFY(picture->LoadFile(path));
    action->AddImage(picture);
  }
  doc.SetModifiedFlag(false);
}

// Hidden entries are included so that leftovers with a dot name are found too, and sorting by name
// keeps comparisons stable.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Builds the text from the same string resource the tests expect on screen. QStringList::contains
// then needs the whole text to match, while the watch's cancelAt matches a part of it.
QString Output(const char* name) {
  return Q(FillIn(str::GenProgressOutput, name));
}

}  // namespace

class WorkProgressTest : public QObject {
  Q_OBJECT
 private slots:
  void theWorkStartsOnceTheDialogIsPainted();
  void theDialogGoesWhenTheWorkClosesItsOutermostNotice();
  void theDialogIsPaintedBeforeTheWorkAndNamesEachFile();
  void aCancelledGenerateKeepsTheOldSceneAndLeavesNoFolder();
  void aCancelledPackLeavesNoFile();
};

void WorkProgressTest::theWorkStartsOnceTheDialogIsPainted() {
  QWidget owner;
  owner.show();
  test::FakePrompt gui;
  bool painted = false, visible = false, elsewhere = false;
  // The lambda fills the flags by reference, and they are checked only after the call has handed
  // back the work's own result.
  const bool result = RunWithProgress(&owner, gui, [&](IUserPrompt& prompt) {
    // Read at once, before the window's thread has had a chance to paint anything.
    painted = WorkProgress() && WorkProgress()->WasPainted();
    elsewhere = QThread::currentThread() != qApp->thread();
    prompt.ShowMessage("done", MsgIcon::Information, MsgButtons::Ok);
    // Read after the message, to show that the dialog is still up once a prompt has been answered
    // in mid-work.
    visible = WorkProgress() && WorkProgress()->isVisible();
    return true;
  });
  QVERIFY(result);
  QVERIFY(painted);
  QVERIFY(visible);
  QVERIFY(elsewhere);
  // The message reached the window's prompt.
  QCOMPARE(gui.MessageTexts(), std::vector<std::string>{"done"});
  QVERIFY(!WorkProgress());
}

// The work tells how it ended after closing its notice: that message is not shown with the
// progress dialog still in front of the window. A notice inside another (a pack generates
// its scene) keeps the dialog up, and so does a message while a notice is open.
void WorkProgressTest::theDialogGoesWhenTheWorkClosesItsOutermostNotice() {
  struct SeesTheDialog : test::FakePrompt {
    std::vector<bool> visible;
    MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) override {
      visible.push_back(WorkProgress() && WorkProgress()->isVisible());
      return FakePrompt::ShowMessage(text, icon, buttons);
    }
  };
  QWidget owner;
  owner.show();
  SeesTheDialog gui;
  const bool result = RunWithProgress(&owner, gui, [&](IUserPrompt& prompt) {
    prompt.ShowProgressNotice(std::string());
    prompt.ShowProgressNotice(std::string());
    prompt.CloseProgressNotice();
    prompt.ShowMessage("inside", MsgIcon::Exclamation, MsgButtons::Ok);
    prompt.CloseProgressNotice();
    prompt.ShowMessage("created", MsgIcon::Information, MsgButtons::Ok);
    prompt.ShowProgressNotice(std::string());
    prompt.ShowMessage("again", MsgIcon::Exclamation, MsgButtons::Ok);
    prompt.CloseProgressNotice();
    prompt.CloseProgressNotice();  // one too many changes nothing
    prompt.ShowMessage("packed", MsgIcon::Information, MsgButtons::Ok);
    return true;
  });
  QVERIFY(result);
  QCOMPARE(gui.visible, (std::vector<bool>{true, false, true, false}));
  QCOMPARE(gui.MessageTexts(), (std::vector<std::string>{"inside", "created", "again", "packed"}));
}

void WorkProgressTest::theDialogIsPaintedBeforeTheWorkAndNamesEachFile() {
  apptest::SettingsFile settings;
  qputenv("PELIO_CLIENT_DIR", settings.Folder().toUtf8());
  apptest::Editor editor;
  ThreePictures(editor.Doc(), settings.Folder());
  CProgressWatch watch;
  editor.frame.OnCommand(cmd::kGenerate);
  // Unset before the checks, because a failing QVERIFY leaves the function and the variable would
  // carry over into later tests.
  qunsetenv("PELIO_CLIENT_DIR");
  QVERIFY(watch.visibleAtFirstText);
  QVERIFY(watch.paintedAtFirstText);
  for (const char* name : {"first", "second", "third"}) QVERIFY2(watch.texts.contains(Output(name)), name);
  QVERIFY(!WorkProgress());
  const QString scene = settings.Folder() + "/ZIZiduv/Scene/Progress";
  QCOMPARE(Entries(scene).size(), 5);
  // The outcome is told on the window's thread through the editor's prompt.
  QCOMPARE(editor.prompt.Messages().back().icon, MsgIcon::Information);
}

void WorkProgressTest::aCancelledGenerateKeepsTheOldSceneAndLeavesNoFolder() {
  apptest::SettingsFile settings;
  qputenv("PELIO_CLIENT_DIR", settings.Folder().toUtf8());
  const QString root = settings.Folder() + "/ZIZiduv/Scene";
  QVERIFY(QDir().mkpath(root + "/Progress"));
  QFile old(root + "/Progress/Config.pvs");
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old scene");
  old.close();

  apptest::Editor editor;
  ThreePictures(editor.Doc(), settings.Folder());
  editor.prompt.sceneNames.push_back(SceneNameAnswer{0, {}});  // replace it
  // Cancelling at the second of three pictures stops the work midway: the first has been named,
  // the third must never be.
  CProgressWatch watch(Output("second"));
  editor.frame.OnCommand(cmd::kGenerate);
  qunsetenv("PELIO_CLIENT_DIR");
  QVERIFY(watch.texts.contains(Output("first")));
  QVERIFY(!watch.texts.contains(Output("third")));
  // A temporary folder left beside the scene would show up here as a second entry.
  QCOMPARE(Entries(root), QStringList{"Progress"});
  QCOMPARE(Entries(root + "/Progress"), QStringList{"Config.pvs"});
  QVERIFY(old.open(QIODevice::ReadOnly));
  QCOMPARE(old.readAll(), QByteArray("old scene"));
  // A cancelled run ends without a message, whereas a finished one reports with the Information
  // icon.
  QVERIFY(editor.prompt.Messages().empty());
}

void WorkProgressTest::aCancelledPackLeavesNoFile() {
  apptest::SettingsFile settings;
  apptest::Editor editor;
  ThreePictures(editor.Doc(), settings.Folder());
  const QString out = settings.Folder() + "/out";
  QVERIFY(QDir().mkpath(out));
  // The answer is queued before the command runs, since the prompt has to supply the package path
  // during it.
  editor.prompt.files.push_back((out + "/Progress.cip").toStdString());
  // The last picture is the latest point at which a file name can trigger the cancel, with two
  // pictures already named.
  CProgressWatch watch(Output("third"));
  editor.frame.OnCommand(cmd::kPack);
  QVERIFY(watch.paintedAtFirstText);
  QVERIFY(watch.texts.contains(Output("third")));
  // The folder was created empty, so any entry would be a remnant of the package.
  QCOMPARE(Entries(out), QStringList{});
  QVERIFY(editor.prompt.Messages().empty());
}

QTEST_MAIN(WorkProgressTest)
#include "WorkProgressTest.moc"
