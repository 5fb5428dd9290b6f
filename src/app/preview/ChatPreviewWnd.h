#pragma once
// "聊天窗口预览": the open project shown as the client shows it in a chat window of this
// window's size. The project is made in memory from what the editor holds (unsaved edits
// included) and rebuilt after every edit; nothing is written. Choosing an action plays it
// at its interval for as long as the client's timer would run; resizing the window calls
// the scene's resize entry point, as the client does.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "document/DocView.h"
#include "generation/player/ChatPreviewSession.h"
#include "render/ScenePictures.h"

class QComboBox;
class QDir;

namespace pelio {

class CChatPreviewView;
class CPelioSceneDoc;

class CChatPreviewWnd : public QWidget, public IDocView {
  Q_OBJECT
 public:
  CChatPreviewWnd(CPelioSceneDoc& doc, QWidget* parent = nullptr);
  ~CChatPreviewWnd() override;

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;

  // The chat window's size: the picture's, not the frame's.
  QSize ChatWindowSize() const;
  // Resizes the window so that the chat window gets that size (within the minimum).
  void ResizeChatWindow(const QSize& size);
  CChatPreviewView* View() const { return view_; }
  QComboBox* ActionPicker() const { return picker_; }
  const CChatPreviewSession& Session() const { return session_; }
  // The picture as it would be painted now.
  QImage Picture() const;
  // chat-preview.png at the design size and chat-preview-wide.png at 500 x 320, both a
  // few ticks into the first action.
  bool SaveScreenshots(const QDir& dir);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ScheduleRebuild();
  void Rebuild();
  void FillPicker();
  void OnActionPicked(int index);
  void OnViewResized(int width, int height);
  void OnTick();
  void StartTimers();
  void ShowState();
  void UpdateTitle();
  void ApplyMinimumSize();

  CPelioSceneDoc& doc_;
  CChatPreviewSession session_;
  render::CScenePictures pictures_;
  std::map<std::string, std::string> media_;  // what pictures_ was loaded from
  CChatPreviewView* view_ = nullptr;
  QComboBox* picker_ = nullptr;
  QTimer rebuild_;  // one rebuild for a burst of edits
  QTimer tick_;     // the action's timer
  QTimer frames_;   // repaints while animated pictures are shown
  QElapsedTimer actionClock_;
};

}  // namespace pelio
