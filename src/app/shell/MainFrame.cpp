#include "shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "canvas/PelioSceneView.h"
#include "canvas/ZoomField.h"
#include "document/PelioSceneDoc.h"
#include "env/AppSettings.h"
#include "env/Paths.h"
#include "env/UserPrompt.h"
#include "model/SceneContainer.h"
#include "model/SceneImage.h"
#include "preview/ChatPreviewWnd.h"
#include "properties/PropertyView.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/ComponentsBar.h"
#include "shell/ComponentsView.h"
#include "shell/DocCommands.h"
#include "shell/MediaReportDlg.h"
#include "shell/ElementsBar.h"
#include "shell/ElementsView.h"
#include "shell/LockKeys.h"
#include "shell/MainToolBar.h"
#include "shell/OperationBar.h"
#include "shell/PropertyBar.h"
#include "shell/QtText.h"
#include "shell/SceneCheckDlg.h"
#include "shell/SoundPlayer.h"
#include "timeline/FrameWin.h"
#include "timeline/LayerView.h"

namespace pelio {

namespace {

bool Inside(const QWidget* w, const QWidget* area) {
  return w && area && (w == area || area->isAncestorOf(w));
}

// Enable rules run this often while the editor is idle.
constexpr int kIdleMs = 250;

// Keys of section Main with the addresses behind the help menu.
constexpr const char* kHelpCenterKey = "HelpCenterUrl";
constexpr const char* kFeedbackKey = "FeedbackUrl";

std::string DefaultAddress(std::string_view path) {
  return std::string(str::ShellWebRedirectBase) + std::string(path);
}

// The settings keep the normal rectangle as edges; keep hand-edited values within what
// a window can be.
QRect ToQRect(const Rect& r) {
  auto fit = [](long v) { return static_cast<int>(std::clamp(v, -32768L, 32767L)); };
  const int left = fit(r.left), top = fit(r.top);
  return QRect(QPoint(left, top), QSize(fit(long(r.right) - left), fit(long(r.bottom) - top)));
}

}  // namespace

CMainFrame::CMainFrame(CAppSettings& settings, IUserPrompt& prompt, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      prompt_(prompt),
      soundPlayer_(std::make_unique<CSoundPlayer>()),
      doc_(std::make_unique<CPelioSceneDoc>()),
      commands_(std::make_unique<CDocCommands>(*doc_, prompt, this)) {
  setObjectName(QStringLiteral("MainFrame"));
  doc_->SetUserPrompt(&prompt_);
  // Missing media are listed once, after the window is up, instead of a question each.
  doc_->SetMissingMediaPolicy(CPelioSceneDoc::MissingMedia::SkipAndReport);
  doc_->SetSoundPlayer(soundPlayer_.get());
  recent_.Load(settings_.GetPath());
  actions_ = CCommandTable::BuildActions(this);
  for (auto& [id, action] : actions_) {
    const int cmdId = id;
    connect(action, &QAction::triggered, this, [this, cmdId] { OnCommand(cmdId); });
  }
  BuildMenus();
  BuildClientArea();

  mainToolBar_ = new CMainToolBar(this);
  mainToolBar_->Fill(CMainToolBar::Rows(), actions_);
  operationBar_ = new COperationBar(this);
  operationBar_->Fill(COperationBar::Rows(), actions_);
  BuildStatusBar();

  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  componentsBar_ = new CComponentsBar(this);
  elementsBar_ = new CElementsBar(this);
  propertyBar_ = new CPropertyBar(this);
  layout_ = std::make_unique<CDockLayout>(
      *this, std::vector<CImageToolBar*>{mainToolBar_, operationBar_}, statusBar(),
      std::vector<CSizingBar*>{componentsBar_, elementsBar_, propertyBar_});
  layout_->DockDefault();
  RestoreLayout();

  // The views hear the document from here on; the frame itself follows the title and the
  // selection.
  componentsBar_->View()->Attach(doc_.get());
  canvas_->Attach(doc_.get());
  propertyBar_->View()->Attach(doc_.get());
  elementsBar_->View()->Attach(doc_.get());
  frameWin_->Attach(doc_.get());
  layerView_->Attach(doc_.get());
  doc_->AddView(this);
  CollapseTimeline();

  setAcceptDrops(true);
  connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &CMainFrame::OnAppStateChanged);
  // A page's edit can enable commands at once (Ctrl+S right after typing).
  connect(propertyBar_->View(), &CPropertyView::Committed, this, &CMainFrame::UpdateCommandUI);
  idleTimer_ = new QTimer(this);
  connect(idleTimer_, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
  idleTimer_->start(kIdleMs);
  UpdateTitle();
  UpdateCommandUI();
}

CMainFrame::~CMainFrame() {
  // Closing the window below moves the focus; this half of the frame is gone by then.
  disconnect(qApp, nullptr, this, nullptr);
  idleTimer_->stop();
  recent_.Save(settings_.GetPath());
  // The views are children that outlive this body; the document goes with the members.
  doc_->RemoveView(this);
  componentsBar_->View()->Attach(nullptr);
  canvas_->Attach(nullptr);
  propertyBar_->View()->Attach(nullptr);
  elementsBar_->View()->Attach(nullptr);
  frameWin_->Attach(nullptr);
  layerView_->Attach(nullptr);
  delete chatPreview_;  // it is a view of the document, which the members take with them
}

void CMainFrame::BuildMenus() {
  for (const MenuInfo& m : CCommandTable::Menus()) {
    QMenu* menu = menuBar()->addMenu(Q(m.title));
    if (!fileMenu_) {
      fileMenu_ = menu;
      connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshRecentFileMenu);
    }
    for (int id : m.items) {
      if (id == 0)
        menu->addSeparator();
      else
        menu->addAction(actions_.at(id));
    }
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
  }
  // The buttons that have no menu item still need their accelerators and rules.
  addActions({actions_.at(cmd::kAddMedia), actions_.at(cmd::kImportImages)});
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar-%1").arg(barid::kStatusBar));
  bar->addPermanentWidget(new CZoomField(canvas_, bar));
  for (auto key : {str::ShellIndicatorCaps, str::ShellIndicatorNum, str::ShellIndicatorScroll}) {
    auto* label = new QLabel(Q(key), bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
    label->setProperty("lockText", label->text());
    bar->addPermanentWidget(label);
    lockIndicators_.push_back(label);
  }
  // The message pane falls back to the idle message whenever a prompt goes away.
  connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
    if (text.isEmpty()) bar->showMessage(Q(str::ShellReady));
  });
  bar->showMessage(Q(str::ShellReady));
}

void CMainFrame::BuildClientArea() {
  outer_ = new QSplitter(Qt::Vertical, this);
  outer_->setObjectName(QStringLiteral("OuterSplitter"));
  inner_ = new QSplitter(Qt::Horizontal, outer_);
  inner_->setObjectName(QStringLiteral("InnerSplitter"));
  layerView_ = new CLayerView(inner_);
  frameWin_ = new CFrameWin(inner_);
  canvas_ = new CPelioSceneView(outer_);
  for (QWidget* pane : std::initializer_list<QWidget*>{layerView_, frameWin_, canvas_})
    pane->resize(100, 100);
  layerView_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  frameWin_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  canvas_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  canvas_->setFocusPolicy(Qt::StrongFocus);
  // The two timeline panes show the same rows; the grid's keys reach the frame's commands.
  frameWin_->SetLayerView(layerView_);
  layerView_->SetGrid(frameWin_->Grid());
  layerView_->SetFooterHeight(frameWin_->StripHeight());
  frameWin_->SetCommandSink([this](int id) { OnCommand(id); });
  layerView_->SetCanvasCommands([this](int id) { canvas_->RunCommand(id); });
  inner_->addWidget(layerView_);
  inner_->addWidget(frameWin_);
  outer_->addWidget(inner_);
  outer_->addWidget(canvas_);
  inner_->setMinimumHeight(0);
  outer_->setCollapsible(0, true);
  outer_->setCollapsible(1, false);
  // A taller window goes to the canvas; the timeline keeps the height it was given.
  outer_->setStretchFactor(0, 0);
  outer_->setStretchFactor(1, 1);
  connect(outer_, &QSplitter::splitterMoved, this, &CMainFrame::OnTimelineMoved);
  inner_->setSizes({200, 250});
  outer_->setSizes({160, 440});
  setCentralWidget(outer_);
}

bool CMainFrame::RestoreLayout() {
  return layout_->LoadLayout(settings_.GetPath());
}

void CMainFrame::ShowWithPlacement() {
  setGeometry(ToQRect(settings_.GetFrameRect()));
  switch (settings_.GetState()) {
    case 3:
      showMaximized();
      break;
    case 2:
      showMinimized();
      break;
    default:
      show();
      break;
  }
  layout_->RaiseFloatingBars();
}

void CMainFrame::SavePlacement() {
  settings_.SetState(isMinimized() ? 2 : isMaximized() ? 3 : 1);
  QRect normal = normalGeometry();
  if (!normal.isValid()) normal = geometry();
  settings_.SetFrameRect(
      Rect{normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()});
  layout_->SaveLayout(settings_.GetPath());
}

std::string CMainFrame::OpenDialogInitialName(const std::string& projectPath, const std::string& defaultDir) {
  std::string folder = FolderOf(projectPath);
  if (folder.empty()) folder = defaultDir;
  if (folder.empty()) return {};
  if (IsPathSeparator(folder.back())) return folder;
  return folder + kPathSeparator + "*.psn";
}

int CMainFrame::TimelineHeight() const {
  return outer_->sizes().value(0);
}

void CMainFrame::CollapseTimeline() {
  if (!timelineShown_) return;
  // Before the first show the splitter has no real sizes; the ideal height stays.
  if (outer_->isVisible()) RememberTimelineHeight();
  QList<int> sizes = outer_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  inner_->setMinimumHeight(0);
  outer_->setSizes({0, total});
  timelineShown_ = false;
}

void CMainFrame::RestoreTimeline() {
  QList<int> sizes = outer_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  inner_->setMinimumHeight(savedTimelineMinimum_);
  outer_->setSizes({savedTimelineHeight_, total > savedTimelineHeight_ ? total - savedTimelineHeight_ : 1});
  timelineShown_ = true;
}

void CMainFrame::RememberTimelineHeight() {
  savedTimelineHeight_ = outer_->sizes().value(0);
  savedTimelineMinimum_ = inner_->minimumHeight();
}

void CMainFrame::OnTimelineMoved() {
  // The user gave the row a new height while an action is shown: that is the height it
  // comes back with.
  if (timelineShown_ && doc_->GetCurrentAction()) RememberTimelineHeight();
}

bool CMainFrame::IsPreviewRunning() const {
  return CDocCommands::IsPreviewRunning(*doc_);
}

void CMainFrame::UpdateTitle() {
  // The document's title is "空" while no project is open; unsaved changes add a "*".
  const QString title = Q(doc_->GetTitle()) + (doc_->IsOpen() && doc_->IsModified() ? QStringLiteral("*") : QString()) +
                        QStringLiteral(" - ") + Q(str::AppTitle);
  if (windowTitle() != title) setWindowTitle(title);
}

void CMainFrame::OnUpdate(IDocView* /*sender*/, Hint hint, CSceneObject* object) {
  switch (hint) {
    case Hint::ProjectOpened:
      // Also projects opened by a drop on a pane: they join the recent files.
      if (doc_->IsOpen() && !doc_->IsUntitled() && !doc_->GetPathName().empty()) {
        recent_.Add(doc_->GetPathName());
        RefreshRecentFileMenu();
      }
      UpdateTitle();
      if (!doc_->GetMediaReport().Empty()) {
        mediaReportPending_ = true;
        // The window must be up first; a shown one gets the list once the open is done.
        if (isVisible()) QTimer::singleShot(0, this, &CMainFrame::ShowMediaReport);
      }
      break;
    case Hint::ContentsDeleted:
    case Hint::SceneInfoChanged:
      UpdateTitle();
      break;
    case Hint::ActionSelected:
      RestoreTimeline();
      break;
    case Hint::ImageSelected: {
      const CSceneContainer* container = object && object->GetType() == ObjectType::SceneImage
                                             ? static_cast<CSceneImage*>(object)->GetContainer()
                                             : nullptr;
      if (container && container->GetType() == ObjectType::Action)
        RestoreTimeline();
      else
        CollapseTimeline();
      break;
    }
    case Hint::BackgroundSelected:
    case Hint::SceneInfoSelected:
      CollapseTimeline();
      break;
    default:
      break;
  }
}

bool CMainFrame::OpenDocumentFile(const std::string& path, std::optional<CXmlDoc> parsed) {
  if (!parsed) parsed = CDocCommands::CheckProjectFile(path, prompt_);
  if (!parsed) return false;
  ApplyPendingPropertyEdits();
  // The document is asked about its changes first; a cancel leaves everything as it was.
  const bool unsaved = doc_->IsModified();
  if (!doc_->SaveModified()) return true;
  // The file joins the recent-file list as the document takes its path, also when
  // reading it then fails. A save just made may have written the very file: it is then
  // read again rather than taken as it was parsed before.
  if (unsaved && !doc_->IsModified())
    doc_->OnOpenDocument(path);
  else
    doc_->OnOpenDocument(path, std::move(*parsed));
  recent_.Add(path);
  RefreshRecentFileMenu();
  UpdateTitle();
  UpdateCommandUI();
  return true;
}

bool CMainFrame::OpenRecoveryCopy(const std::string& copyPath, const std::string& projectPath,
                                  const std::string& title) {
  ApplyPendingPropertyEdits();
  if (!doc_->SaveModified()) return false;
  const bool ok = doc_->OpenRecoveryCopy(copyPath, projectPath, title);
  UpdateTitle();
  UpdateCommandUI();
  return ok;
}

void CMainFrame::AddToRecentFileList(const std::string& path) {
  if (!CDocCommands::CheckProjectFile(path, prompt_)) return;
  recent_.Add(path);
  RefreshRecentFileMenu();
}

void CMainFrame::RefreshRecentFileMenu() {
  QAction* placeholder = actions_.at(cmd::kRecentFile);
  for (QAction* a : recentActions_) {
    if (fileMenu_) fileMenu_->removeAction(a);
    a->deleteLater();
  }
  recentActions_.clear();
  const auto& entries = recent_.Entries();
  // The placeholder stands in the menu (grayed) only while the list is empty.
  placeholder->setVisible(entries.empty());
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* a = new QAction(Q(CRecentFileList::MenuText(static_cast<int>(i), entries[i])), this);
    a->setStatusTip(Q(str::CmdRecentPrompt));
    const int index = static_cast<int>(i);
    connect(a, &QAction::triggered, this, [this, index] { OpenRecentFile(index); });
    if (fileMenu_) fileMenu_->insertAction(placeholder, a);
    recentActions_.push_back(a);
  }
}

void CMainFrame::OpenRecentFile(int index) {
  if (index < 0 || index >= static_cast<int>(recent_.Entries().size())) return;
  const std::string path = recent_.Entries()[static_cast<size_t>(index)];
  // Only a file that is no markup document any more leaves the list.
  if (!OpenDocumentFile(path)) recent_.Remove(index);
  RefreshRecentFileMenu();
}

void CMainFrame::ApplyPendingPropertyEdits() {
  // A half-typed value on the current page is committed before the command runs.
  if (QApplication::focusWidget()) propertyBar_->View()->ApplyPendingEdits();
}

void CMainFrame::OpenWithDialog() {
  ApplyPendingPropertyEdits();
  FileChoice choice;
  choice.filter = std::string(str::ShellOpenFilter);
  choice.defaultExt = "psn";
  choice.mustExist = true;
  choice.initialName = OpenDialogInitialName(doc_->GetPathName(), settings_.GetDefaultDir());
  if (auto path = prompt_.ChooseOpenFile(choice)) OpenDocumentFile(*path);
}

FocusArea CMainFrame::FocusAreaOf(const QWidget* w) const {
  if (!w) return FocusArea::None;
  if (Inside(w, propertyBar_)) return FocusArea::PropertyBar;
  if (Inside(w, elementsBar_)) return FocusArea::ElementsBar;
  if (Inside(w, componentsBar_)) return FocusArea::ComponentsBar;
  if (Inside(w, layerView_)) return FocusArea::LayerList;
  if (Inside(w, canvas_)) return FocusArea::Canvas;
  if (Inside(w, frameWin_)) return FocusArea::FrameGrid;
  return FocusArea::Other;
}

CommandState CMainFrame::CurrentState() const {
  CommandState s;
  commands_->FillState(s);
  // Typed text on a page is committed before a save, so it counts as a change.
  s.modified = s.modified || propertyBar_->View()->HasPendingEdit();
  s.recentFiles = !recent_.IsEmpty();
  s.focus = CommandFocusArea();
  s.toolBarVisible = CDockLayout::IsShown(mainToolBar_);
  s.operationBarVisible = CDockLayout::IsShown(operationBar_);
  s.statusBarVisible = CDockLayout::IsShown(statusBar());
  s.componentsBarVisible = CDockLayout::IsShown(componentsBar_);
  s.elementsBarVisible = CDockLayout::IsShown(elementsBar_);
  s.propertyBarVisible = CDockLayout::IsShown(propertyBar_);
  s.motionPathShown = canvas_->IsMotionPathShown();
  return s;
}

bool CMainFrame::IsEnabledNow(int id) const {
  const CommandState s = CurrentState();
  return IsCommandEnabled(id, s);
}

void CMainFrame::UpdateCommandUI() {
  // The modified flag changes with every edit and undo; the caption follows it here.
  UpdateTitle();
  UpdateLockIndicators();
  const CommandState s = CurrentState();
  for (QAction* a : recentActions_)
    if (!a->isEnabled()) a->setEnabled(true);
  for (auto& [id, action] : actions_) {
    const bool enabled = IsCommandEnabled(id, s);
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
    if (auto check = CommandCheck(id, s); check && action->isChecked() != *check) action->setChecked(*check);
    if (id == cmd::kPreview && enabled) {
      const QString menuText = Q(PreviewMenuText(s));
      if (action->text() != menuText) action->setText(menuText);
      mainToolBar_->SetButtonTextByCommand(cmd::kPreview, Q(PreviewButtonText(s)));
    }
  }
}

QAction* CMainFrame::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::ToggleBar(QWidget* bar) {
  bar->setVisible(!CDockLayout::IsShown(bar));
}

void CMainFrame::OnCommand(int id) {
  if (!IsEnabledNow(id)) return;
  switch (id) {
    case cmd::kExit:
      close();
      return;
    case cmd::kToggleToolBar:
      ToggleBar(mainToolBar_);
      break;
    case cmd::kToggleOperationBar:
      ToggleBar(operationBar_);
      break;
    case cmd::kToggleStatusBar:
      ToggleBar(statusBar());
      break;
    case cmd::kToggleComponentsBar:
      ToggleBar(componentsBar_);
      break;
    case cmd::kToggleElementsBar:
      ToggleBar(elementsBar_);
      break;
    case cmd::kTogglePropertyBar:
      ToggleBar(propertyBar_);
      break;
    case cmd::kHelpCenter:
      QDesktopServices::openUrl(
          QUrl(Q(settings_.GetString(kHelpCenterKey, DefaultAddress(str::ShellHelpCenterPath)))));
      break;
    case cmd::kFeedback:
      QDesktopServices::openUrl(
          QUrl(Q(settings_.GetString(kFeedbackKey, DefaultAddress(str::ShellFeedbackPath)))));
      break;
    case cmd::kAbout:
    case cmd::kOptions:
      if (onAppCommand) onAppCommand(id);
      break;
    case cmd::kZoomIn:
      canvas_->ZoomIn();
      break;
    case cmd::kZoomOut:
      canvas_->ZoomOut();
      break;
    case cmd::kZoomActual:
      canvas_->SetZoom(1.0);
      break;
    case cmd::kShowMotionPath:
      canvas_->SetMotionPathShown(!canvas_->IsMotionPathShown());
      break;
    case cmd::kOpen:
      OpenWithDialog();
      break;
    case cmd::kSave:
    case cmd::kSaveAs:
      ApplyPendingPropertyEdits();
      // A saved project is one of the recent files under the name it now has.
      if (commands_->Run(id, FocusArea::None)) recent_.Add(doc_->GetPathName());
      break;
    case cmd::kClose:
      ApplyPendingPropertyEdits();
      commands_->Run(id, FocusArea::None);
      lastFocus_ = nullptr;
      break;
    case cmd::kCheckScene: {
      ApplyPendingPropertyEdits();
      CSceneCheckDlg dialog(*doc_, this);
      dialog.exec();
      break;
    }
    case cmd::kChatPreview:
      ApplyPendingPropertyEdits();
      ShowChatPreview();
      break;
    case cmd::kNew:
    case cmd::kGenerate:
      ApplyPendingPropertyEdits();
      commands_->Run(id, FocusArea::None);
      break;
    default:
      commands_->Run(id, CommandFocusArea());
      break;
  }
  UpdateTitle();
  UpdateCommandUI();
}

void CMainFrame::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (mediaReportPending_) QTimer::singleShot(0, this, &CMainFrame::ShowMediaReport);
}

void CMainFrame::ShowMediaReport() {
  if (!mediaReportPending_ || !doc_->IsOpen()) return;
  mediaReportPending_ = false;
  CMediaReportDlg dialog(doc_->GetMediaReport(), doc_->GetTitle(), prompt_, this);
  if (onMediaReport)
    onMediaReport(dialog);
  else
    dialog.exec();
  ApplyMediaReport(dialog.GetOutcome(), dialog.Located());
}

void CMainFrame::ApplyMediaReport(CMediaReportDlg::Outcome outcome, const std::map<std::string, std::string>& located) {
  if (outcome == CMediaReportDlg::Outcome::Keep) return;
  // Read again right after the open, so nothing of the user's is in the model yet.
  const std::string path = doc_->GetPathName();
  if (outcome == CMediaReportDlg::Outcome::AskEach) {
    doc_->SetMissingMediaPolicy(CPelioSceneDoc::MissingMedia::Ask);
    doc_->OnOpenDocument(path);
    doc_->SetMissingMediaPolicy(CPelioSceneDoc::MissingMedia::SkipAndReport);
  } else {
    doc_->SetMediaSubstitutes(located);
    doc_->OnOpenDocument(path);
  }
  // The user has seen the list; the files found beside the project again need no second one.
  mediaReportPending_ = false;
  UpdateTitle();
  UpdateCommandUI();
}

void CMainFrame::UpdateLockIndicators() {
  const std::optional<LockKeyState> keys = ReadLockKeys();
  // Where the platform cannot tell, an indicator would only ever lie: none is shown.
  const bool on[3] = {keys && keys->caps, keys && keys->num, keys && keys->scroll};
  for (size_t i = 0; i < lockIndicators_.size() && i < 3; ++i) {
    QLabel* label = lockIndicators_[i];
    const QString text = on[i] ? label->property("lockText").toString() : QString();
    if (label->text() != text) label->setText(text);
    if (label->isVisibleTo(statusBar()) != keys.has_value()) label->setVisible(keys.has_value());
  }
}

FocusArea CMainFrame::CommandFocusArea() const {
  const FocusArea now = FocusAreaOf(QApplication::focusWidget());
  // A toolbar button, the menu bar or a dialog just closed holds the focus for a moment
  // or not at all; the pane the user worked in last still decides.
  if ((now == FocusArea::None || now == FocusArea::Other) && lastPane_) return FocusAreaOf(lastPane_);
  return now;
}

void CMainFrame::ShowChatPreview() {
  if (!chatPreview_) chatPreview_ = new CChatPreviewWnd(*doc_, this);
  chatPreview_->show();
  chatPreview_->raise();
  chatPreview_->activateWindow();
}

void CMainFrame::OnFocusChanged(QWidget* old, QWidget* now) {
  if (now && now->window() == this) {
    const FocusArea area = FocusAreaOf(now);
    if (area != FocusArea::None && area != FocusArea::Other) lastPane_ = now;
  }
  if (now || !old || old->window() != this) return;
  // The application lost the focus: remember the pane it came from.
  switch (FocusAreaOf(old)) {
    case FocusArea::PropertyBar:
    case FocusArea::ElementsBar:
    case FocusArea::ComponentsBar:
    case FocusArea::LayerList:
    case FocusArea::Canvas:
    case FocusArea::FrameGrid:
      lastFocus_ = old;
      break;
    default:
      lastFocus_ = canvas_;
      break;
  }
}

void CMainFrame::OnAppStateChanged(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive || !lastFocus_ || !isActiveWindow()) return;
  switch (FocusAreaOf(lastFocus_)) {
    case FocusArea::ElementsBar:
      elementsBar_->setFocus();
      break;
    case FocusArea::ComponentsBar:
      componentsBar_->setFocus();
      break;
    case FocusArea::PropertyBar:
      propertyBar_->setFocus();
      break;
    case FocusArea::FrameGrid:
      frameWin_->setFocus();
      break;
    case FocusArea::LayerList:
      layerView_->setFocus();
      break;
    default:
      canvas_->setFocus();
      break;
  }
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  // The placement and layout are written first, even when the user then keeps the window.
  SavePlacement();
  if (!doc_->SaveModified()) {
    e->ignore();
    return;
  }
  e->accept();
}

namespace {

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  return files;
}

// Dropped files are always copied: a source that offers Move would otherwise delete the
// user's file once the drop is accepted.
void AcceptAsCopy(QDropEvent* e) {
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
  if (!LocalFiles(e->mimeData()).empty()) AcceptAsCopy(e);
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* e) {
  if (!LocalFiles(e->mimeData()).empty()) AcceptAsCopy(e);
}

void CMainFrame::dropEvent(QDropEvent* e) {
  // Outside the panes that take drops themselves: a project file opens, pictures and
  // sounds go into the current container as on the canvas.
  const std::vector<std::string> files = LocalFiles(e->mimeData());
  if (files.empty()) return;
  AcceptAsCopy(e);
  doc_->DropFilesOnScene(files);
  UpdateTitle();
  UpdateCommandUI();
}

}  // namespace pelio
