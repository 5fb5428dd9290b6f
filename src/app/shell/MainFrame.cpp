#include "shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "canvas/PelioSceneView.h"
#include "env/Paths.h"
#include "env/UserPrompt.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/ComponentsBar.h"
#include "shell/DocumentBridge.h"
#include "shell/ElementsBar.h"
#include "shell/MainToolBar.h"
#include "shell/OperationBar.h"
#include "shell/ProgressNoticeDlg.h"
#include "shell/PropertyBar.h"
#include "shell/SettingsBridge.h"
#include "timeline/FrameWin.h"
#include "timeline/LayerView.h"

namespace pelio {

namespace {

QString Q(std::string_view s) {
  return CCommandTable::ToQt(s);
}

bool Inside(const QWidget* w, const QWidget* area) {
  return w && area && (w == area || area->isAncestorOf(w));
}

// Enable rules run this often while the editor is idle.
constexpr int kIdleMs = 250;

}  // namespace

CMainFrame::CMainFrame(CSettingsBridge& settings, CDocumentBridge& doc, IUserPrompt& prompt, QWidget* parent)
    : QMainWindow(parent), settings_(settings), doc_(doc), prompt_(prompt) {
  setObjectName(QStringLiteral("MainFrame"));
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
  CollapseTimeline();

  SetProgressNoticeOwner(this);
  connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &CMainFrame::OnAppStateChanged);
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
  SetProgressNoticeOwner(nullptr);
}

void CMainFrame::BuildMenus() {
  for (const MenuInfo& m : CCommandTable::Menus()) {
    QMenu* menu = menuBar()->addMenu(Q(m.title));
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
  for (auto key : {str::ShellIndicatorCaps, str::ShellIndicatorNum, str::ShellIndicatorScroll}) {
    auto* label = new QLabel(Q(key), bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
    bar->addPermanentWidget(label);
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
  inner_->addWidget(layerView_);
  inner_->addWidget(frameWin_);
  outer_->addWidget(inner_);
  outer_->addWidget(canvas_);
  inner_->setMinimumHeight(0);
  outer_->setCollapsible(0, true);
  outer_->setCollapsible(1, false);
  inner_->setSizes({200, 250});
  outer_->setSizes({160, 440});
  setCentralWidget(outer_);
}

bool CMainFrame::RestoreLayout() {
  return layout_->LoadLayout(settings_.GetPath());
}

void CMainFrame::ShowWithPlacement() {
  setGeometry(settings_.GetFrameRect());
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
}

void CMainFrame::SavePlacement() {
  settings_.SetState(isMinimized() ? 2 : isMaximized() ? 3 : 1);
  QRect normal = normalGeometry();
  settings_.SetFrameRect(normal.isValid() ? normal : geometry());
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

bool CMainFrame::IsPreviewRunning() const {
  return doc_.IsOpen() && doc_.IsPreviewRunning();
}

void CMainFrame::UpdateTitle() {
  setWindowTitle(Q(doc_.Title()) + QStringLiteral(" - ") + Q(str::AppTitle));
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
  doc_.FillState(s);
  s.focus = FocusAreaOf(QApplication::focusWidget());
  s.toolBarVisible = CDockLayout::IsShown(mainToolBar_);
  s.operationBarVisible = CDockLayout::IsShown(operationBar_);
  s.statusBarVisible = CDockLayout::IsShown(statusBar());
  s.componentsBarVisible = CDockLayout::IsShown(componentsBar_);
  s.elementsBarVisible = CDockLayout::IsShown(elementsBar_);
  s.propertyBarVisible = CDockLayout::IsShown(propertyBar_);
  return s;
}

void CMainFrame::UpdateCommandUI() {
  const CommandState s = CurrentState();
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
  if (!IsCommandEnabled(id, CurrentState())) return;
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
      QDesktopServices::openUrl(QUrl(Q(str::ShellWebRedirectBase) + Q(str::ShellHelpCenterPath)));
      break;
    case cmd::kFeedback:
      QDesktopServices::openUrl(QUrl(Q(str::ShellWebRedirectBase) + Q(str::ShellFeedbackPath)));
      break;
    case cmd::kAbout:
      if (onAppCommand) onAppCommand(id);
      break;
    case cmd::kOpen: {
      FileChoice choice;
      choice.filter = std::string(str::ShellOpenFilter);
      choice.defaultExt = "psn";
      choice.mustExist = true;
      choice.initialName = OpenDialogInitialName(doc_.ProjectPath(), settings_.GetDefaultDir());
      if (auto path = prompt_.ChooseOpenFile(choice)) doc_.OpenDocumentFile(*path);
      break;
    }
    case cmd::kClose:
      lastFocus_ = nullptr;
      doc_.RunCommand(id);
      break;
    default:
      doc_.RunCommand(id);
      break;
  }
  UpdateTitle();
  UpdateCommandUI();
}

void CMainFrame::OnFocusChanged(QWidget* old, QWidget* now) {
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
  if (!doc_.CanClose()) {
    e->ignore();
    return;
  }
  e->accept();
}

}  // namespace pelio
