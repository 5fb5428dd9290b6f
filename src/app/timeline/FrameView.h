#pragma once
// The keyframe grid of the timeline: the current action's images as rows against the
// 600 time units, under a ruler. Clicks and drags pick the time and the image, keyframe
// marks can be dragged along their row (Alt copies), and the keys move the time, toggle
// a keyframe and start or stop the preview. It scrolls with its host's two scroll bars.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "document/DocView.h"

class QMenu;
class QScrollBar;

namespace pelio {

class CLayerView;
class CPelioSceneDoc;
class CSceneImage;

class CFrameView : public QWidget, public IDocView {
  Q_OBJECT
 public:
  explicit CFrameView(QWidget* parent = nullptr);
  ~CFrameView() override;

  // Registers with the document (and leaves the one before); none detaches.
  void Attach(CPelioSceneDoc* doc);
  CPelioSceneDoc* Document() const { return doc_; }
  void SetScrollBars(QScrollBar* horz, QScrollBar* vert);
  void SetLayerView(CLayerView* layers) { layers_ = layers; }
  // Commands that belong to the main window (the preview toggle) go here.
  void SetCommandSink(std::function<void(int)> sink) { commandSink_ = std::move(sink); }

  int HorzScroll() const;
  int VertScroll() const;
  // Scroll ranges from the number of rows and the client size.
  void ResetScrollSizes();
  bool IsDragging() const { return dragging_; }

  // The popup for the current image and time, its entries removed as the state asks;
  // none when nothing is left. Its actions carry the command id as data.
  std::unique_ptr<QMenu> BuildContextMenu();
  void RunCommand(int id);

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  struct KeyFrameDrag {
    CSceneImage* image = nullptr;
    int from = 0;
    int target = 0;
  };

  bool Ready() const;
  int RowCount() const;
  int UnitAt(int x) const;
  // The image of the row under y, or none (ruler, below the rows, outside the client).
  CSceneImage* ImageAt(int y) const;
  bool InActiveArea(int y) const;
  void SetTime(int t);
  void SelectOnly(CSceneImage* image);
  void ShowTime(int t);
  void UpdateDragCursor(Qt::KeyboardModifiers modifiers);
  void EndKeyFrameDrag(bool copy);
  void CancelDrags();
  void OnScrolled();

  CPelioSceneDoc* doc_ = nullptr;
  QPointer<QScrollBar> horz_;
  QPointer<QScrollBar> vert_;
  QPointer<CLayerView> layers_;
  std::function<void(int)> commandSink_;
  bool dragging_ = false;
  CSceneImage* lastDragImage_ = nullptr;
  KeyFrameDrag drag_;
  int wheelAngle_ = 0;
};

}  // namespace pelio
