#include "shell/PelioSceneApp.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "shell/AboutDlg.h"
#include "shell/CommandIds.h"
#include "shell/DocumentBridge.h"
#include "shell/MainFrame.h"
#include "shell/QtUserPrompt.h"
#include "shell/SettingsBridge.h"
#include "shell/StartupDlg.h"

namespace pelio {

CPelioSceneApp::CPelioSceneApp() {
  execStartup = [](CStartupDlg& dlg) { return dlg.exec(); };
}

CPelioSceneApp::~CPelioSceneApp() {
  // The frame goes first; the settings write section Main as they go.
  frame_.reset();
  doc_.reset();
  prompt_.reset();
  settings_.reset();
}

bool CPelioSceneApp::Init(const QStringList& args) {
  QString project;
  for (const QString& a : args) {
    if (a.startsWith(QStringLiteral("--screenshot=")))
      screenshotDir_ = a.mid(13);
    else if (project.isEmpty() && !a.startsWith(QStringLiteral("--")))
      project = a;
  }
  settings_ = std::make_unique<CSettingsBridge>();
  prompt_ = std::make_unique<CQtUserPrompt>();
  doc_ = std::make_unique<CDocumentBridge>(*prompt_);
  // A project that is no markup document ends the program before any window opens.
  if (!project.isEmpty() && !doc_->CheckProjectFile(project.toStdString())) return false;

  frame_ = std::make_unique<CMainFrame>(*settings_, *doc_, *prompt_);
  prompt_->SetOwner(frame_.get());
  frame_->onAppCommand = [this](int id) {
    if (id != cmd::kAbout) return false;
    ShowAbout();
    return true;
  };
  if (!project.isEmpty()) doc_->OpenDocumentFile(project.toStdString());
  frame_->UpdateTitle();
  frame_->ShowWithPlacement();
  frame_->repaint();

  if (CStartupDlg::ShouldShow(settings_->GetShowStartup(), doc_->IsOpen(), !project.isEmpty()) &&
      screenshotDir_.isEmpty())
    RunStartupChoice();
  frame_->setAcceptDrops(true);
  return true;
}

void CPelioSceneApp::RunStartupChoice() {
  ++startupShown;
  CStartupDlg dlg([this](bool show) { settings_->SetShowStartup(show); });
  if (execStartup(dlg) != QDialog::Accepted) return;
  frame_->OnCommand(dlg.Choice() == 1 ? cmd::kOpen : cmd::kNew);
}

void CPelioSceneApp::ShowAbout() {
  CAboutDlg dlg(frame_.get());
  dlg.exec();
}

bool CPelioSceneApp::TakeScreenshots() {
  QDir dir(screenshotDir_);
  if (!dir.mkpath(QStringLiteral("."))) return false;
  // Big enough that both toolbars show every button.
  frame_->showNormal();
  frame_->setGeometry(40, 40, 1180, 780);
  QApplication::processEvents();
  bool ok = frame_->grab().save(dir.filePath(QStringLiteral("main.png")));

  CStartupDlg startup(nullptr, frame_.get());
  startup.show();
  QApplication::processEvents();
  ok = startup.grab().save(dir.filePath(QStringLiteral("startup.png"))) && ok;
  startup.hide();

  CAboutDlg about(frame_.get());
  about.show();
  QApplication::processEvents();
  ok = about.grab().save(dir.filePath(QStringLiteral("about.png"))) && ok;
  about.hide();
  return ok;
}

}  // namespace pelio
