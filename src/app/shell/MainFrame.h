#pragma once
// The main window: menus, the two toolbars, the three docking bars, the status bar and
// the timeline row above the canvas. It forwards commands to the document and keeps the
// enable state of every command up to date.
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "shell/DockLayout.h"
#include "shell/EnableRules.h"

class QAction;
class QLabel;
class QSplitter;
class QTimer;

namespace pelio {

class CComponentsBar;
class CDocumentBridge;
class CElementsBar;
class CFrameWin;
class CLayerView;
class CMainToolBar;
class COperationBar;
class CPelioSceneView;
class CPropertyBar;
class CSettingsBridge;
class IUserPrompt;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame(CSettingsBridge& settings, CDocumentBridge& doc, IUserPrompt& prompt, QWidget* parent = nullptr);
  ~CMainFrame() override;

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

  void UpdateTitle();
  // The open dialog's proposal: the project's folder, else DefaultDir, followed by the
  // pattern; nothing when both are empty.
  static std::string OpenDialogInitialName(const std::string& projectPath, const std::string& defaultDir);
  // Evaluates the enable rules for every command.
  void UpdateCommandUI();
  CommandState CurrentState() const;
  FocusArea FocusAreaOf(const QWidget* w) const;

  QAction* Action(int id) const;
  CMainToolBar* MainToolBar() const { return mainToolBar_; }
  COperationBar* OperationBar() const { return operationBar_; }
  CComponentsBar* ComponentsBar() const { return componentsBar_; }
  CElementsBar* ElementsBar() const { return elementsBar_; }
  CPropertyBar* PropertyBar() const { return propertyBar_; }
  QSplitter* OuterSplitter() const { return outer_; }
  CDockLayout& Layout() { return *layout_; }

  // What a command does when it reaches the frame. The application's own commands
  // (About) are handed on through onAppCommand.
  void OnCommand(int id);
  std::function<bool(int)> onAppCommand;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildMenus();
  void BuildStatusBar();
  void BuildClientArea();
  void ToggleBar(QWidget* bar);
  void OnFocusChanged(QWidget* old, QWidget* now);
  void OnAppStateChanged(Qt::ApplicationState state);

  CSettingsBridge& settings_;
  CDocumentBridge& doc_;
  IUserPrompt& prompt_;
  std::map<int, QAction*> actions_;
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
  QTimer* idleTimer_;
  std::unique_ptr<CDockLayout> layout_;
};

}  // namespace pelio
