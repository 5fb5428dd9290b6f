#pragma once
// The application: the settings, the prompt and the main frame (which owns the one
// document), from start-up to exit.
#include <QDir>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "shell/InterfaceLanguage.h"

class QDir;

namespace pelio {

class CAppSettings;
class CAutosave;
class CFirstPaintThreads;
class CMainFrame;
class CPelioSceneDoc;
class CStartupDlg;
class IUserPrompt;

class CPelioSceneApp {
 public:
  // prompt, when given, answers every question instead of Qt dialogs (tests).
  explicit CPelioSceneApp(IUserPrompt* prompt = nullptr);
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
  // The hidden option --quit-when-shown: ends the program as soon as the main window is
  // up (start-up timing).
  bool QuitWhenShown() const { return quitWhenShown_; }

  CMainFrame* Frame() const { return frame_.get(); }
  // Whether the frame's first paint is still to come (the thread pool is kept small until then).
  bool FirstPaintPending() const;
  CAppSettings& Settings() const { return *settings_; }
  CPelioSceneDoc& Document() const;
  IUserPrompt& Prompt() const { return *prompt_; }

  void ShowAbout();
  void ShowOptions();

 private:
  // The canvas in the states worth a look: the background current, an image selected,
  // zoomed to 200 %, the sample chat lines on.
  bool TakeCanvasScreenshots(const QDir& dir);
  void RunStartupChoice();
  void SetUpDesktopIdentity();
  // library.png (the elements bar, one element selected, one file missing) and the
  // window with it.
  bool SaveLibraryScreenshots(const QDir& dir);
  // The open project's timeline showing a tween, the selected cell and the time cursor.
  bool TakeTimelineScreenshot(const QDir& dir);
  // Offers the recovery copies of editors that did not end cleanly; true when one was
  // restored.
  bool OfferRecovery();

  CInterfaceLanguage language_;
  std::unique_ptr<CAppSettings> settings_;
  std::unique_ptr<IUserPrompt> ownPrompt_;
  IUserPrompt* prompt_ = nullptr;
  std::unique_ptr<CMainFrame> frame_;
  // The thread pool kept small until the frame's first paint is drawn.
  std::unique_ptr<CFirstPaintThreads> firstPaint_;
  std::unique_ptr<CAutosave> autosave_;
  QString screenshotDir_;
  bool quitWhenShown_ = false;
};

}  // namespace pelio
