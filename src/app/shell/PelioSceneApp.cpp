#include "shell/PelioSceneApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "canvas/PelioSceneView.h"
#include "document/PelioSceneDoc.h"
#include "env/AppSettings.h"
#include "env/ClientLocator.h"
#include "env/Language.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/Version.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "preview/ChatPreviewWnd.h"
#include "properties/PropertyView.h"
#include "res/Strings.h"
#include "shell/AboutDlg.h"
#include "shell/AppIcon.h"
#include "shell/Autosave.h"
#include "shell/CommandIds.h"
#include "shell/DocCommands.h"
#include "shell/EditorCommandLine.h"
#include "shell/ElementsBar.h"
#include "shell/ElementsView.h"
#include "shell/FirstPaintThreads.h"
#include "shell/MainFrame.h"
#include "shell/OptionsDlg.h"
#include "shell/PropertyBar.h"
#include "shell/QtUserPrompt.h"
#include "shell/StartupDlg.h"
#include "timeline/FrameWin.h"

namespace pelio {

CPelioSceneApp::CPelioSceneApp(IUserPrompt* prompt) : prompt_(prompt) {
  execStartup = [](CStartupDlg& dlg) { return dlg.exec(); };
}

CPelioSceneApp::~CPelioSceneApp() {
  // The autosave first: it reads the document. A clean exit removes the recovery copy.
  autosave_.reset();
  firstPaint_.reset();
  // The frame (with the document) goes next; the settings write section Main as they go.
  frame_.reset();
  SetClientLocatorSettings(nullptr);
  settings_.reset();
  ownPrompt_.reset();
}

bool CPelioSceneApp::FirstPaintPending() const {
  return firstPaint_ && firstPaint_->IsLimited();
}

CPelioSceneDoc& CPelioSceneApp::Document() const {
  return frame_->Document();
}

bool CPelioSceneApp::Init(const QStringList& args) {
  const EditorCommandLine line = EditorCommandLine::Parse(args);
  if (line.outcome != EditorCommandLine::Outcome::Run) return false;
  const QString& project = line.project;
  screenshotDir_ = line.screenshotDir;
  quitWhenShown_ = line.quitWhenShown;
  settings_ = std::make_unique<CAppSettings>();
  language_.InstallQtTranslations(SelectLanguage(settings_->GetLanguage()));
  CInterfaceLanguage::UseChineseCapableFont();
  SetUpDesktopIdentity();
  // The client's install folder may be set in section Main.
  SetClientLocatorSettings(settings_.get());
  CQtUserPrompt* qtPrompt = nullptr;
  if (!prompt_) {
    auto own = std::make_unique<CQtUserPrompt>();
    qtPrompt = own.get();
    prompt_ = qtPrompt;
    ownPrompt_ = std::move(own);
  }
  // The document and the recent-file list keep the full path, whatever folder the
  // program was started from.
  const std::string projectPath =
      project.isEmpty() ? std::string()
                        : QDir::toNativeSeparators(QFileInfo(project).absoluteFilePath()).toStdString();
  // A project that is no markup document ends the program before any window opens; one
  // that is not there is named once the window is up.
  const bool projectMissing = !project.isEmpty() && !PathExists(projectPath);
  std::optional<CXmlDoc> parsed;
  if (!project.isEmpty() && !projectMissing && !(parsed = CDocCommands::CheckProjectFile(projectPath, *prompt_)))
    return false;

  frame_ = std::make_unique<CMainFrame>(*settings_, *prompt_);
  firstPaint_ = std::make_unique<CFirstPaintThreads>(frame_.get());
  if (qtPrompt) qtPrompt->SetOwner(frame_.get());
  frame_->onAppCommand = [this](int id) {
    if (id == cmd::kOptions) {
      ShowOptions();
      return true;
    }
    if (id != cmd::kAbout) return false;
    ShowAbout();
    return true;
  };
  if (parsed) frame_->OpenDocumentFile(projectPath, std::move(parsed));
  frame_->UpdateTitle();
  frame_->ShowWithPlacement();
  frame_->repaint();
  if (projectMissing)
    prompt_->ShowMessage(FillIn(str::ShellFileNotFound, projectPath), MsgIcon::Exclamation, MsgButtons::Ok);

  autosave_ = std::make_unique<CAutosave>(frame_->Document(), settings_->GetAutosaveSeconds());
  const bool scripted = !screenshotDir_.isEmpty() || quitWhenShown_;
  if (!scripted) OfferRecovery();

  if (CStartupDlg::ShouldShow(settings_->GetShowStartup(), frame_->Document().IsOpen(),
                              !project.isEmpty() && !projectMissing) &&
      screenshotDir_.isEmpty() && !quitWhenShown_)
    RunStartupChoice();
  for (int id : line.commands) frame_->OnCommand(id);
  return true;
}

bool CPelioSceneApp::OfferRecovery() {
  return autosave_->OfferRecovery(*prompt_, [this](const RecoveryCopy& copy) {
    return frame_->OpenRecoveryCopy(copy.copyPath, copy.projectPath, copy.title);
  });
}

void CPelioSceneApp::SetUpDesktopIdentity() {
  QCoreApplication::setApplicationName(QStringLiteral("pelioscene"));
  QCoreApplication::setApplicationVersion(QString::fromStdString(GetVersionText()));
  // Ties the windows to the installed desktop entry (its name and icon in task bars).
  QGuiApplication::setDesktopFileName(QStringLiteral("pelioscene"));
  QGuiApplication::setWindowIcon(ApplicationIcon());
}

void CPelioSceneApp::RunStartupChoice() {
  ++startupShown;
  CStartupDlg dlg([this](bool show) { settings_->SetShowStartup(show); });
  if (execStartup(dlg) != QDialog::Accepted) return;
  frame_->OnCommand(dlg.Choice() == 1 ? cmd::kOpen : cmd::kNew);
}

void CPelioSceneApp::ShowOptions() {
  COptionsDlg dlg(*settings_, *prompt_, frame_.get());
  autosave_->AddOptionRow(dlg, *settings_);
  dlg.exec();
}

void CPelioSceneApp::ShowAbout() {
  CAboutDlg dlg(frame_.get());
  dlg.exec();
}

bool CPelioSceneApp::SaveLibraryScreenshots(const QDir& dir) {
  CPelioSceneDoc& doc = frame_->Document();
  CElementsLibrary* library = doc.GetElementsLibrary();
  if (!library || library->ElementCount() == 0) return true;
  // A copy of the first picture, imported and then taken away, shows the missing mark.
  // The project itself stays as it is on disk: the run ends without saving.
  const CElement* first = library->ElementAt(0);
  QTemporaryDir scratch;
  const QString copy =
      scratch.filePath(QStringLiteral("moved") + QString::fromStdString(ExtensionOf(first->GetFileName())));
  if (first->IsImage() && QFile::copy(QString::fromStdString(first->GetFileName()), copy)) {
    library->Import(copy.toStdString());
    QFile::remove(copy);
  }
  frame_->resizeDocks({frame_->ElementsBar()}, {300}, Qt::Horizontal);
  QApplication::processEvents();
  library->Select(library->ElementAt(library->ElementCount() > 1 ? 1 : 0));
  frame_->ElementsBar()->View()->RefreshMissingFiles();
  // The scroll bars show or hide a moment after their ranges change.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const bool bar = frame_->ElementsBar()->grab().save(dir.filePath(QStringLiteral("library.png")));
  return frame_->grab().save(dir.filePath(QStringLiteral("project-library.png"))) && bar;
}

bool CPelioSceneApp::TakeTimelineScreenshot(const QDir& dir) {
  // An image of the first action that has a tween, selected, with the time inside it.
  CAction* action = frame_->Document().GetCurrentAction();
  if (!action) return true;
  for (int i = 0; i < action->ImageCount(); ++i) {
    CSceneImage* image = action->ImageAt(i);
    for (int k = 0; k + 1 < image->KeyFrameCount(); ++k) {
      const CKeyFrame* from = image->KeyFrameAt(k);
      const int to = image->KeyFrameAt(k + 1)->GetTime();
      if (!from->GetAnimate() || to - from->GetTime() < 2) continue;
      action->SelectImage(image, true);
      action->SetCurrentTime((from->GetTime() + to) / 2);
      frame_->UpdateCommandUI();
      QApplication::processEvents();
      const bool ok = frame_->grab().save(dir.filePath(QStringLiteral("timeline.png")));
      return frame_->FrameWin()->parentWidget()->grab().save(
                 dir.filePath(QStringLiteral("timeline-row.png"))) &&
             ok;
    }
  }
  return true;
}

bool CPelioSceneApp::TakeScreenshots() {
  QDir dir(screenshotDir_);
  if (!dir.mkpath(QStringLiteral("."))) return false;
  // Big enough that both toolbars show every button.
  frame_->showNormal();
  frame_->setGeometry(40, 40, 1180, 780);
  QApplication::processEvents();

  CPelioSceneDoc& doc = frame_->Document();
  if (doc.IsOpen()) {
    // A project given on the command line: its first action selected, as the user
    // would pick it in the tree.
    if (CActionList* actions = doc.GetActionList(); actions && actions->ActionCount() > 0)
      doc.SelectObject(actions->ActionAt(0));
    frame_->UpdateCommandUI();
    QApplication::processEvents();
    const bool pages = frame_->PropertyBar()->View()->SaveScreenshots(dir);
    const bool project = frame_->grab().save(dir.filePath(QStringLiteral("project.png")));
    const bool timeline = TakeTimelineScreenshot(dir);
    const bool canvas = TakeCanvasScreenshots(dir);
    const bool library = SaveLibraryScreenshots(dir);
    frame_->OnCommand(cmd::kChatPreview);
    auto* preview = frame_->findChild<CChatPreviewWnd*>();
    const bool chat = preview && preview->SaveScreenshots(dir);
    return library && canvas && timeline && project && pages && chat;
  }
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

  COptionsDlg options(*settings_, *prompt_, frame_.get());
  autosave_->AddOptionRow(options, *settings_);
  options.show();
  QApplication::processEvents();
  ok = options.grab().save(dir.filePath(QStringLiteral("options.png"))) && ok;
  options.hide();

  // The save question, to see its buttons: grabbed and closed while it waits.
  bool asked = false;
  QTimer::singleShot(100, [&dir, &asked] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      asked = box->grab().save(dir.filePath(QStringLiteral("question.png")));
      box->close();
    }
  });
  prompt_->AskSaveChanges(FillIn(str::SaveChangesQuestion, std::string(str::TitleNewProject)));
  return ok && asked;
}

bool CPelioSceneApp::TakeCanvasScreenshots(const QDir& dir) {
  CPelioSceneDoc& doc = frame_->Document();
  CPelioSceneView* canvas = frame_->Canvas();
  auto shoot = [&](const char* name) {
    frame_->UpdateCommandUI();
    QApplication::processEvents();
    return frame_->grab().save(dir.filePath(QLatin1String(name)));
  };
  doc.SelectObject(doc.GetBackground());
  bool ok = shoot("canvas-background.png");
  // The first action with an image, that image selected: red handles, its motion path.
  CActionList* actions = doc.GetActionList();
  for (int i = 0; actions && i < actions->ActionCount(); ++i) {
    CAction* action = actions->ActionAt(i);
    if (action->ImageCount() == 0) continue;
    action->SelectImage(action->ImageAt(0), true);
    break;
  }
  ok = shoot("canvas-selected.png") && ok;
  canvas->SetZoom(2.0);
  ok = shoot("canvas-zoom200.png") && ok;
  canvas->SetZoom(1.0);
  // The sample chat lines, shown for the picture and taken back.
  const bool preview = doc.GetBackground()->GetPreviewColor();
  const bool modified = doc.IsModified();
  doc.GetBackground()->SetPreviewColor(true);
  ok = shoot("canvas-chat.png") && ok;
  if (!preview) doc.UndoStep();
  doc.SetModifiedFlag(modified);
  return ok;
}

}  // namespace pelio
