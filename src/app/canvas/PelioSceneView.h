#pragma once
// The design canvas: the design area with the background and the images of the current
// container at its time. Mouse and keys become the model's undoable edits (selecting,
// moving, resizing, resizing the design area, stacking, deleting, dropping); the two
// preview timers play the current action. Zoom and the motion path are the view's own.
#include <QAbstractScrollArea>
#include <QPointF>
#include <memory>
#include <optional>

#include "canvas/CanvasPainter.h"
#include "canvas/CanvasTransform.h"
#include "canvas/PictureCache.h"
#include "document/DocView.h"
#include "env/Geometry.h"
#include "model/ActionPreview.h"

class QMenu;
class QTimer;

namespace pelio {

class CPelioSceneDoc;
class CSceneContainer;
class CSceneImage;

class CPelioSceneView : public QAbstractScrollArea, public IDocView {
  Q_OBJECT
 public:
  enum DragMode { kNoDrag = 0, kDesignResize = 11, kImageResize = 12, kImageMove = 13, kRubberBand = 14 };
  // Space around the design area.
  static constexpr int kMargin = 30;

  explicit CPelioSceneView(QWidget* parent = nullptr);
  ~CPelioSceneView() override;

  // Registers with the document (and leaves the one before); none detaches.
  void Attach(CPelioSceneDoc* doc);
  CPelioSceneDoc* Document() const { return doc_; }

  // The design area in canvas coordinates.
  const Rect& DesignRect() const { return design_; }
  int CurrentDragMode() const { return mode_; }
  const CCanvasTransform& Transform() const { return transform_; }
  const CActionPreview& Preview() const { return preview_; }
  QTimer* TimeTimer() const { return timeTimer_; }
  QTimer* FrameTimer() const { return frameTimer_; }
  CPictureCache& Pictures() { return cache_; }

  // Zoom, 25 % to 800 %; the view keeps it, the project never sees it.
  double Zoom() const { return transform_.Zoom(); }
  void SetZoom(double zoom);
  // Zooms keeping the canvas point under widgetPoint there, as far as scrolling allows.
  void SetZoomAround(double zoom, QPointF widgetPoint);
  // The zoom step after (in) or before zoom.
  static double NextZoom(double zoom, bool in);
  void ZoomIn();
  void ZoomOut();
  bool IsMotionPathShown() const { return motionPath_; }
  void SetMotionPathShown(bool shown);

  // The context menu for the current state, its entries grayed as the state asks; none
  // without an open document and a current container. Entries carry the command id.
  std::unique_ptr<QMenu> BuildContextMenu();
  // A command of the context menu or the Delete key.
  void RunCommand(int id);
  // The preview timers' ticks.
  void OnTimeTick();
  void OnFrameTick();

  // Paints the surface as the viewport shows it.
  void Render(QPainter& painter);

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;

 signals:
  void zoomChanged(double zoom);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  bool IsOpen() const;
  bool IsPreviewing() const;
  CSceneContainer* Container() const;
  // Lays the design area out in the viewport; a new size (both > 0) also moves the images
  // as the design area's anchors say.
  void Relayout(int newWidth = 0, int newHeight = 0);
  void UpdateScrollBars(int totalWidth, int totalHeight);
  // Selecting at a canvas point; the image to drag, or none.
  CSceneImage* SelectAt(Point point, bool control);
  void BeginDrag(QPointF widgetPoint);
  void ConfineDrag(int handle);
  QPointF Clamped(QPointF canvasPoint) const;
  void TrackDrag();
  void CommitDrag();
  void CancelDrag();
  bool MovedEnough() const;
  Rect ProposedRect(const CSceneImage& image) const;
  Rect ProposedDesignRect() const;
  CanvasOverlay Overlay() const;
  void ShowCursorFor(int handle);
  // The only selected image when it is shown, so that its handles can be grabbed.
  CSceneImage* SingleShownSelection() const;
  int HitDesignHandles(QPointF widgetPoint) const;
  int HitImageHandles(const CSceneImage& image, QPointF widgetPoint) const;
  void HandleKey(QKeyEvent* e);
  void TabSelection(bool backwards);
  void OnPreviewChanged(CAction* action);
  void OnElementDropped();
  bool InDesignArea(QPointF viewportPoint) const;

  CPelioSceneDoc* doc_ = nullptr;
  CCanvasTransform transform_;
  CPictureCache cache_;
  CActionPreview preview_;
  QTimer* timeTimer_;
  QTimer* frameTimer_;
  Rect design_{0, 0, 310, 230};
  bool motionPath_ = true;

  // The drag in progress (canvas coordinates, fractions kept at other zooms).
  int mode_ = kNoDrag;
  int handle_ = 8;
  QPointF dragStart_;
  QPointF dragCurrent_;
  Rect dragImageStart_{};
  std::optional<QRectF> limit_;
};

}  // namespace pelio
