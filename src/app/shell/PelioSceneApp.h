#pragma once
// The application: settings, the document bridge, the prompt and the main frame, from
// start-up to exit.
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

namespace pelio {

class CDocumentBridge;
class CMainFrame;
class CQtUserPrompt;
class CSettingsBridge;
class CStartupDlg;

class CPelioSceneApp {
 public:
  CPelioSceneApp();
  ~CPelioSceneApp();

  // Runs start-up with the program's arguments (without the program name); false when
  // start-up fails and the program should end.
  bool Init(const QStringList& args);

  // Runs the start-up dialog modally; tests replace it to answer without a window.
  std::function<int(CStartupDlg&)> execStartup;
  // Counts how often the start-up dialog was offered.
  int startupShown = 0;

  // The hidden option --screenshot=DIR: grabs the windows into DIR and quits.
  const QString& ScreenshotDir() const { return screenshotDir_; }
  bool TakeScreenshots();

  CMainFrame* Frame() const { return frame_.get(); }
  CSettingsBridge& Settings() const { return *settings_; }
  CDocumentBridge& Document() const { return *doc_; }

  void ShowAbout();

 private:
  void RunStartupChoice();

  std::unique_ptr<CSettingsBridge> settings_;
  std::unique_ptr<CQtUserPrompt> prompt_;
  std::unique_ptr<CDocumentBridge> doc_;
  std::unique_ptr<CMainFrame> frame_;
  QString screenshotDir_;
};

}  // namespace pelio
