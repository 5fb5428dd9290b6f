#pragma once
// Helpers shared by the editor's suites: a settings file of the test's own, a frame with
// a scripted prompt, and a small scene built in memory through the document.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "env/AppSettings.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneImage.h"
#include "res/Text.h"
#include "shell/MainFrame.h"
#include "support/FakePrompt.h"
#include "support/SceneBuilder.h"

namespace pelio::apptest {

// The suites compare the Chinese texts: the editor they start speaks Chinese whatever the
// machine's locale, unless a test sets the Language setting.
inline const bool kChinesePinned = [] {
  qputenv("LANGUAGE", "zh_CN");
  SetCurrentLanguage(Language::Chinese);
  return true;
}();

// A temporary folder whose PelioScene.ini the editor uses while the object lives.
class SettingsFile {
 public:
  SettingsFile() { qputenv("PELIO_SETTINGS", Path().toUtf8()); }
  ~SettingsFile() { qunsetenv("PELIO_SETTINGS"); }
  QString Path() const { return dir_.filePath(QStringLiteral("PelioScene.ini")); }
  std::string PathText() const { return Path().toStdString(); }
  QString Folder() const { return dir_.path(); }
  void Write(const QByteArray& text) const {
    QFile f(Path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QByteArray Read() const {
    QFile f(Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  QTemporaryDir dir_;
};

// One frame with its settings and a scripted prompt, as the application builds them,
// shown at a fixed size.
struct Editor {
  test::FakePrompt prompt;
  CAppSettings settings;
  CMainFrame frame{settings, prompt};
  Editor() {
    frame.resize(1000, 750);
    frame.show();
    frame.activateWindow();
    (void)QTest::qWaitForWindowActive(&frame);
    QCoreApplication::processEvents();
  }
  CPelioSceneDoc& Doc() { return frame.Document(); }
};

// An open project in memory: a background image, and action 动作01 with three images
// (front first: c, b, a) and action 动作02 with none.
struct SmallScene {
  CImageElement* picture = nullptr;
  CSceneImage* bgImage = nullptr;
  CAction* action = nullptr;
  CAction* empty = nullptr;
  CSceneImage* a = nullptr;
  CSceneImage* b = nullptr;
  CSceneImage* c = nullptr;

  explicit SmallScene(CPelioSceneDoc& doc) {
    doc.OpenEmptyProject();
    picture = test::AddPicture(doc, "pic", 40, 30);
    bgImage = doc.GetBackground()->AddImage(picture);
    action = doc.GetActionList()->AddAction();
    a = action->AddImage(picture);
    b = action->AddImage(picture);
    c = action->AddImage(picture);
    empty = doc.GetActionList()->AddAction();
    a->SetName("a");
    b->SetName("b");
    c->SetName("c");
    bgImage->SetName("bg");
  }
};

}  // namespace pelio::apptest
