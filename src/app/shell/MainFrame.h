#pragma once
// The main window: menus, the two toolbars, the three docking bars, the status bar and
// the timeline row above the canvas. It owns the one document of the run, forwards
// commands to it and keeps the enable state of every command up to date.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/DocView.h"
#include "shell/DockLayout.h"
#include "shell/EnableRules.h"
#include "shell/MediaReportDlg.h"
#include "shell/RecentFileList.h"
#include "xml/XmlDoc.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;

namespace pelio {

class CAppSettings;
class CChatPreviewWnd;
class CComponentsBar;
class CDocCommands;
class CElementsBar;
class CFrameWin;
class CLayerView;
class CMainToolBar;
class COperationBar;
class CPelioSceneDoc;
class CPelioSceneView;
class CPropertyBar;
class CSoundPlayer;
class IUserPrompt;

class CMainFrame : public QMainWindow, public IDocView {
  Q_OBJECT
 public:
  // The document the frame creates reports through prompt.
  CMainFrame(CAppSettings& settings, IUserPrompt& prompt, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CPelioSceneDoc& Document() const { return *doc_; }
  CAppSettings& Settings() const { return settings_; }
  CRecentFileList& RecentFiles() { return recent_; }

  // Restores the saved bar layout, when it fits the bars there are.
  bool RestoreLayout();
  // Shows the window with the saved show state and normal rectangle.
  void ShowWithPlacement();
  // Saves the show state, the normal rectangle and the bar layout.
  void SavePlacement();

  void CollapseTimeline();
  void RestoreTimeline();
  void RememberTimelineHeight();
  bool IsTimelineShown() const { return timelineShown_; }
  int SavedTimelineHeight() const { return savedTimelineHeight_; }
  int TimelineHeight() const;
  bool IsPreviewRunning() const;

  // Opens a project the way every path into the editor does (open dialog, recent files,
  // dropped files, the command line): a file that is no markup document is refused with
  // the format message (false); otherwise the document is asked to save its changes and
  // to open the file, and the result is true whether or not that succeeded. parsed: the
  // file as CDocCommands::CheckProjectFile gave it, when the caller checked it already.
  bool OpenDocumentFile(const std::string& path, std::optional<CXmlDoc> parsed = std::nullopt);
  // Opens a recovery copy as the project at projectPath, marked modified.
  bool OpenRecoveryCopy(const std::string& copyPath, const std::string& projectPath,
                        const std::string& title);
  // Adds the path to the recent-file list when it is a markup document; otherwise shows
  // the format message.
  void AddToRecentFileList(const std::string& path);

  void UpdateTitle();
  // The open dialog's proposal: the project's folder, else DefaultDir, followed by the
  // pattern; nothing when both are empty.
  static std::string OpenDialogInitialName(const std::string& projectPath, const std::string& defaultDir);
  // Evaluates the enable rules for every command.
  void UpdateCommandUI();
  CommandState CurrentState() const;
  FocusArea FocusAreaOf(const QWidget* w) const;
  // Whether the command would run if it were chosen now.
  bool IsEnabledNow(int id) const;

  QAction* Action(int id) const;
  // The entries of the recent-file list as they stand in the file menu.
  std::vector<QAction*> RecentFileActions() const { return recentActions_; }
  void RefreshRecentFileMenu();
  CMainToolBar* MainToolBar() const { return mainToolBar_; }
  COperationBar* OperationBar() const { return operationBar_; }
  CComponentsBar* ComponentsBar() const { return componentsBar_; }
  CElementsBar* ElementsBar() const { return elementsBar_; }
  CPropertyBar* PropertyBar() const { return propertyBar_; }
  CLayerView* LayerView() const { return layerView_; }
  CFrameWin* FrameWin() const { return frameWin_; }
  CPelioSceneView* Canvas() const { return canvas_; }
  QSplitter* OuterSplitter() const { return outer_; }
  CDockLayout& Layout() { return *layout_; }

  // What a command does when it reaches the frame. The application's own commands
  // (About) are handed on through onAppCommand.
  void OnCommand(int id);
  std::function<bool(int)> onAppCommand;
  // Shows the list of media not where the project says (runs it modally when not set).
  std::function<void(CMediaReportDlg&)> onMediaReport;
  void ShowMediaReport();

  // IDocView: the caption follows the document, the timeline row the selection.
  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void BuildMenus();
  void BuildStatusBar();
  void BuildClientArea();
  void ToggleBar(QWidget* bar);
  void ApplyPendingPropertyEdits();
  void OpenWithDialog();
  void OpenRecentFile(int index);
  void OnFocusChanged(QWidget* old, QWidget* now);
  FocusArea CommandFocusArea() const;
  void ApplyMediaReport(CMediaReportDlg::Outcome outcome, const std::map<std::string, std::string>& located);
  void UpdateLockIndicators();
  void OnAppStateChanged(Qt::ApplicationState state);
  void OnTimelineMoved();
  void ShowChatPreview();

  CAppSettings& settings_;
  IUserPrompt& prompt_;
  // The document's audition plays through this; it outlives the document.
  std::unique_ptr<CSoundPlayer> soundPlayer_;
  std::unique_ptr<CPelioSceneDoc> doc_;
  std::unique_ptr<CDocCommands> commands_;
  CRecentFileList recent_;
  std::map<int, QAction*> actions_;
  QMenu* fileMenu_ = nullptr;
  std::vector<QAction*> recentActions_;
  CMainToolBar* mainToolBar_;
  COperationBar* operationBar_;
  CComponentsBar* componentsBar_;
  CElementsBar* elementsBar_;
  CPropertyBar* propertyBar_;
  QSplitter* outer_ = nullptr;
  QSplitter* inner_ = nullptr;
  CLayerView* layerView_ = nullptr;
  CFrameWin* frameWin_ = nullptr;
  CPelioSceneView* canvas_ = nullptr;
  int savedTimelineHeight_ = 160;
  int savedTimelineMinimum_ = 0;
  bool timelineShown_ = true;
  QPointer<QWidget> lastFocus_;
  // The last pane that had the keyboard focus, for commands routed by focus.
  QPointer<QWidget> lastPane_;
  std::vector<QLabel*> lockIndicators_;
  QPointer<CChatPreviewWnd> chatPreview_;  // closing it deletes it
  bool mediaReportPending_ = false;
  QTimer* idleTimer_;
  std::unique_ptr<CDockLayout> layout_;
};

}  // namespace pelio
