/*
 * Shows a scene document in a scrolling, zoomable viewport and turns mouse, key and drop input
 * into changes to it. Relayout places the design area and gives its origin to the transform and
 * the document; drags and rectangles use the resulting canvas coordinates. A left press picks one
 * drag mode, moves only propose rectangles for the overlay to draw, and the release commits them.
 * Document changes return through OnUpdate, which lays out, repaints or runs the two preview
 * timers. A zoom change, a starting preview or lost focus ends a drag uncommitted.
 */
#include "canvas/PelioSceneView.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "canvas/DragGeometry.h"
#include "document/PelioSceneDoc.h"
#include "env/Handles.h"
#include "env/Paths.h"
#include "model/Action.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/UndoGroup.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/DocCommands.h"
#include "shell/ElementDrag.h"
#include "shell/FilePropertiesDlg.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// The zoom steps of Ctrl++ and Ctrl+-.
constexpr std::array<double, 13> kZoomSteps{0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0, 1.25,
                                            1.5,  2.0,     3.0, 4.0,     6.0,  8.0};

// Far beyond any screen: the limit of a drag that nothing else limits.
constexpr int kFar = 1 << 24;
// The full width, 2 * kFar = 33,554,432, still fits an int, so the limit code can offset and
// subtract these edges without overflow.
const Rect kWhole{-kFar, -kFar, kFar, kFar};

// Opposite handles share a cursor because they drag along the same line: 2 (bottom right) and 3
// (top left) use one diagonal, 5 and 7 the other. A value outside 0..7 gives the arrow.
Qt::CursorShape HandleCursor(int handle) {
  switch (handle) {
    case 0:
    case 6:
      return Qt::SizeVerCursor;
    case 1:
    case 4:
      return Qt::SizeHorCursor;
    case 2:
    case 3:
      return Qt::SizeFDiagCursor;
    case 5:
    case 7:
      return Qt::SizeBDiagCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// Floor rather than a plain cast, which rounds toward zero: x = -0.5 belongs to pixel -1, but a
// cast would put it in pixel 0.
Point WidgetPixel(QPointF p) {
  return Point{static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

// Drag distances round toward zero, so both directions need a whole design pixel before anything
// changes: 0.9 and -0.9 both give 0, where floor would turn the second into -1.
int Trunc(double v) {
  return static_cast<int>(std::trunc(v));
}

}  // namespace

// The timers are children of the view, so Qt deletes them with it. Drops stay off until a document
// is open; Attach and the ProjectOpened hint turn them on.
CPelioSceneView::CPelioSceneView(QWidget* parent)
    : QAbstractScrollArea(parent), timeTimer_(new QTimer(this)), frameTimer_(new QTimer(this)) {
  setObjectName(QStringLiteral("SceneView"));
  setFocusPolicy(Qt::StrongFocus);
  // Moves must arrive with no button down too, because mouseMoveEvent then picks the cursor for
  // the handle under the pointer.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // Right-button presses and releases are the canvas's own (cancel, select, menu).
  setContextMenuPolicy(Qt::PreventContextMenu);
  viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
  // Every pixel is painted each time.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setAcceptDrops(false);
  connect(timeTimer_, &QTimer::timeout, this, &CPelioSceneView::OnTimeTick);
  connect(frameTimer_, &QTimer::timeout, this, &CPelioSceneView::OnFrameTick);
  // This interval is fixed, while timeTimer_ gets one from the action each time it is started.
  frameTimer_->setInterval(CActionPreview::kFrameTickMs);
  Relayout();
}

// Takes the view off its document. A document still attached at this point must be alive, because
// RemoveView is called on it.
CPelioSceneView::~CPelioSceneView() {
  Attach(nullptr);
}

// Leaves the old document before joining the new one; null only detaches, and the same document
// again does nothing. A document that is already open is sized here, without waiting for a
// ProjectOpened hint.
void CPelioSceneView::Attach(CPelioSceneDoc* doc) {
  if (doc_ == doc) return;
  if (doc_) doc_->RemoveView(this);
  doc_ = doc;
  if (doc_) doc_->AddView(this);
  cache_.Clear();
  if (IsOpen()) {
    // With the size set before Relayout, old and new size are equal there, so taking over a
    // document is not reported to it as a resize.
    design_.right = design_.left + doc_->GetDesignWidth();
    design_.bottom = design_.top + doc_->GetDesignHeight();
  }
  setAcceptDrops(IsOpen());
  Relayout();
  viewport()->update();
}

bool CPelioSceneView::IsOpen() const {
  return doc_ && doc_->IsOpen();
}

bool CPelioSceneView::IsPreviewing() const {
  return doc_ && CDocCommands::IsPreviewRunning(*doc_);
}

// Null stands for two cases: no open document, or an open one that has no current container.
CSceneContainer* CPelioSceneView::Container() const {
  return IsOpen() ? doc_->GetCurrentContainer() : nullptr;
}

// --- layout -----------------------------------------------------------------------------

void CPelioSceneView::Relayout(int newWidth, int newHeight) {
  // Two sizes above zero set a new design size; otherwise the present size stays and is only
  // placed again. The old size is noted now because design_ is overwritten below.
  const int oldWidth = design_.right - design_.left;
  const int oldHeight = design_.bottom - design_.top;
  int width = oldWidth, height = oldHeight;
  if (newWidth > 0 && newHeight > 0) {
    width = newWidth;
    height = newHeight;
  }
  const double zoom = transform_.Zoom();
  // Zoom changes only the room the area takes, never design_ itself: a width of 600 at 200 % needs
  // 1200 widget pixels, yet design_.right stays left + 600.
  const int shownWidth = static_cast<int>(std::lround(width * zoom));
  const int shownHeight = static_cast<int>(std::lround(height * zoom));
  UpdateScrollBars(shownWidth + 2 * kMargin, shownHeight + 2 * kMargin);
  // Read only after the ranges are set: the scroll bars appear as needed and take their room from
  // the viewport.
  const int clientWidth = viewport()->width();
  const int clientHeight = viewport()->height();
  // Centred when the area and both margins fit, else placed at the margin and scrolled. With room
  // to spare, a viewport of 1000 showing 600 gives left = (1000 - 600) / 2 = 200.
  const int left = clientWidth > shownWidth + 2 * kMargin ? (clientWidth - shownWidth) / 2 : kMargin;
  const int top = clientHeight > shownHeight + 2 * kMargin ? (clientHeight - shownHeight) / 2 : kMargin;
  design_ = Rect{left, top, left + width, top + height};
  transform_.SetOrigin(Point{left, top});
  transform_.SetScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
  if (!IsOpen()) return;
  doc_->SetDesignOrigin(left, top);
  // Comes last, so that design_, the transform and the document's origin are already the new ones
  // if the document calls back.
  if (width != oldWidth || height != oldHeight) doc_->OnDesignAreaResized(oldWidth, oldHeight, width, height);
}

void CPelioSceneView::UpdateScrollBars(int totalWidth, int totalHeight) {
  const QSize client = viewport()->size();
  // The range is what does not fit: a total of 1300 in a viewport of 1000 scrolls from 0 to 300.
  // Content that fits gives 0..0, which hides the bar.
  horizontalScrollBar()->setRange(0, std::max(0, totalWidth - client.width()));
  horizontalScrollBar()->setPageStep(client.width());
  verticalScrollBar()->setRange(0, std::max(0, totalHeight - client.height()));
  verticalScrollBar()->setPageStep(client.height());
}

void CPelioSceneView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  Relayout();
}

void CPelioSceneView::scrollContentsBy(int, int) {
  // Qt calls this when a scroll bar value changes. No pixels are shifted; the transform takes the
  // new position and the whole viewport is painted again.
  transform_.SetScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
  viewport()->update();
}

void CPelioSceneView::SetZoom(double zoom) {
  // The middle of what is shown stays in the middle.
  SetZoomAround(zoom, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void CPelioSceneView::SetZoomAround(double zoom, QPointF widgetPoint) {
  const double before = transform_.Zoom();
  const QPointF fixed = transform_.ToCanvas(widgetPoint);
  transform_.SetZoom(zoom);
  // Compared after SetZoom has clamped the value, so zooming in at 800 % or out at 25 % ends here
  // with no layout, repaint or signal.
  if (transform_.Zoom() == before) return;
  // The drag's start point and limit were measured with the old origin, which Relayout may move.
  CancelDrag();
  Relayout();
  const QPointF now = transform_.ToWidget(fixed.x(), fixed.y());
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                  static_cast<int>(std::lround(now.x() - widgetPoint.x())));
  verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                static_cast<int>(std::lround(now.y() - widgetPoint.y())));
  transform_.SetScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
  viewport()->update();
  emit zoomChanged(transform_.Zoom());
}

double CPelioSceneView::NextZoom(double zoom, bool in) {
  // Finds the nearest step strictly beyond zoom, so a value between steps lands on one: from 1.1,
  // in gives 1.25 and out gives 1.0. The 1e-9 margin keeps a zoom already on a step such as 1/3
  // from finding that step again. Beyond the ends, the first or last step is returned.
  if (in) {
    for (double step : kZoomSteps)
      if (step > zoom + 1e-9) return step;
    return kZoomSteps.back();
  }
  for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
    if (*it < zoom - 1e-9) return *it;
  return kZoomSteps.front();
}

void CPelioSceneView::ZoomIn() {
  SetZoom(NextZoom(transform_.Zoom(), true));
}

void CPelioSceneView::ZoomOut() {
  SetZoom(NextZoom(transform_.Zoom(), false));
}

void CPelioSceneView::SetMotionPathShown(bool shown) {
  if (motionPath_ == shown) return;
  motionPath_ = shown;
  viewport()->update();
}

// --- painting ---------------------------------------------------------------------------

void CPelioSceneView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  Render(painter);
}

void CPelioSceneView::Render(QPainter& painter) {
  CCanvasPainter(painter, transform_, cache_).Paint(IsOpen() ? doc_ : nullptr, design_, Overlay());
}

// Worked out afresh for each paint from the drag state. The images and design_ keep their own
// rectangles until CommitDrag, so dropping a drag has nothing to restore.
CanvasOverlay CPelioSceneView::Overlay() const {
  CanvasOverlay overlay;
  overlay.motionPath = motionPath_;
  switch (mode_) {
    case kDesignResize:
      overlay.designFrameShown = true;
      overlay.designFrame = ProposedDesignRect();
      break;
    case kRubberBand:
      overlay.bandShown = true;
      // Start and current point go over unsorted: in a drag up or to the left, bandRight is below
      // bandLeft or bandBottom below bandTop.
      overlay.bandLeft = dragStart_.x();
      overlay.bandTop = dragStart_.y();
      overlay.bandRight = dragCurrent_.x();
      overlay.bandBottom = dragCurrent_.y();
      break;
    case kImageResize:
    case kImageMove:
      if (const CSceneContainer* container = Container())
        for (const CSceneImage* image : container->GetSelection())
          if (!image->IsDeleted()) overlay.imageFrames.push_back({image, ProposedRect(*image)});
      break;
    default:
      break;
  }
  return overlay;
}

// --- hints ------------------------------------------------------------------------------

void CPelioSceneView::OnUpdate(IDocView*, Hint hint, CSceneObject* object) {
  // The cache hears of each hint first, including those ignored below, so that it is up to date
  // before the next paint.
  cache_.OnHint(hint, object);
  switch (hint) {
    case Hint::ProjectOpened:
      // As in Attach, the size is set before Relayout so that opening a project does not count as
      // a resize.
      design_.right = design_.left + doc_->GetDesignWidth();
      design_.bottom = design_.top + doc_->GetDesignHeight();
      Relayout();
      setAcceptDrops(true);
      viewport()->update();
      break;
    case Hint::ContentsDeleted:
      CancelDrag();
      // No action is passed with this hint, so the preview ends through Abandon, which needs none,
      // instead of Stop.
      timeTimer_->stop();
      frameTimer_->stop();
      preview_.Abandon();
      Relayout();
      setAcceptDrops(false);
      viewport()->update();
      break;
    case Hint::ActionPlayingChanged:
      // The type is checked first because the static_cast itself checks nothing.
      if (object && object->GetType() == ObjectType::Action) OnPreviewChanged(static_cast<CAction*>(object));
      viewport()->update();
      break;
    case Hint::DesignSizeChanged:
      // Here the new size goes in as arguments while design_ still holds the old one, so Relayout
      // sees the difference and calls OnDesignAreaResized with both sizes.
      if (doc_) Relayout(doc_->GetDesignWidth(), doc_->GetDesignHeight());
      viewport()->update();
      break;
    case Hint::AnimationIntervalChanged:
      // Starting a running QTimer again replaces its interval, so a new animation interval takes
      // effect during the preview. Actions that are not playing or not current leave the timer
      // alone.
      if (auto* action = static_cast<CAction*>(object);
          action && action->IsPlaying() && action == doc_->GetCurrentAction())
        timeTimer_->start(CActionPreview::TimeTickMs(*action));
      break;
    case Hint::ElementDropped:
      OnElementDropped();
      break;
    case Hint::ImageSelected:
    case Hint::ImageUnselected:
    case Hint::ImageChanged:
    case Hint::ImageAdded:
    case Hint::ImageDeleted:
    case Hint::ImageReordered:
    case Hint::ActionSelected:
    case Hint::ActionChanged:
    case Hint::ActionAdded:
    case Hint::ActionDeleted:
    case Hint::ActionTimeChanged:
    case Hint::BackgroundChanged:
    case Hint::BackgroundSelected:
    case Hint::ElementReloaded:
    case Hint::Refresh:
      viewport()->update();
      break;
    default:
      break;
  }
}

void CPelioSceneView::OnPreviewChanged(CAction* action) {
  // Follows the action's state instead of toggling. A drag is cancelled before the preview starts,
  // because its release would otherwise still change the scene.
  if (action->IsPlaying()) {
    CancelDrag();
    preview_.Start(*action);
    timeTimer_->start(CActionPreview::TimeTickMs(*action));
    frameTimer_->start();
  } else {
    timeTimer_->stop();
    frameTimer_->stop();
    preview_.Stop(*action);
  }
}

void CPelioSceneView::OnTimeTick() {
  if (IsOpen()) preview_.Tick(doc_->GetCurrentAction());
}

void CPelioSceneView::OnFrameTick() {
  CAction* action = IsOpen() ? doc_->GetCurrentAction() : nullptr;
  if (!action) return;
  const Rect area = CActionPreview::StepAnimations(*action);
  // An empty area means there is nothing to draw again. Otherwise it is converted to widget
  // pixels, rounded outwards and grown by one pixel, so that fractions at uneven zooms leave no
  // stale border.
  if (area.right <= area.left || area.bottom <= area.top) return;
  // Only the animated pictures are drawn again.
  viewport()->update(transform_.ToWidget(area).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void CPelioSceneView::OnElementDropped() {
  if (!IsOpen()) return;
  // The hint brings no position, so the pointer is asked where it is now; outside the design area
  // the drop is ignored.
  const QPointF at = viewport()->mapFromGlobal(QCursor::pos());
  if (!InDesignArea(at)) return;
  doc_->AddSelectedElement();
}

// --- selection --------------------------------------------------------------------------

CSceneImage* CPelioSceneView::SelectAt(Point point, bool control) {
  // Applies a press to the selection and returns null when there is no image to drag. On an image
  // that is already selected, the last selected image is returned, which need not be the one hit;
  // the press handler only tests for null.
  CSceneContainer* container = Container();
  if (!container) return nullptr;
  CSceneImage* hit = nullptr;
  // The search stops at the first hit, so where images overlap the lowest raw index wins.
  for (int i = 0; i < container->RawImageCount() && !hit; ++i)
    if (container->RawImageAt(i)->HitTest(point)) hit = container->RawImageAt(i);
  const bool hasSelection = !container->GetSelection().empty();
  if (control || !hasSelection) {
    if (!hit) {
      container->ClearSelection();
      return nullptr;
    }
    // Ctrl on a selected image takes it out of the selection. The null result then keeps the press
    // from starting a move.
    if (control && container->IsInSelection(hit)) {
      container->UnselectImage(hit);
      return nullptr;
    }
    // Without Ctrl the image becomes the whole selection; with Ctrl it joins the others.
    container->SelectImage(hit, !control);
    return hit;
  }
  if (!hit) {
    container->ClearSelectionSilently();
    doc_->SelectObject(container);
    return nullptr;
  }
  // A press on a selected image keeps a multiple selection, so that it can be dragged.
  if (container->IsInSelection(hit)) return container->GetSelection().back();
  container->SelectImage(hit, true);
  return hit;
}

void CPelioSceneView::TabSelection(bool backwards) {
  CSceneContainer* container = Container();
  if (!container || container->GetSelection().empty()) return;
  const int count = container->RawImageCount();
  const int from = container->RawIndexOf(container->GetSelection().back());
  // Running up to count inclusive brings the search back to the starting image, so the loop ends
  // even when the others are all deleted.
  for (int step = 1; step <= count; ++step) {
    // The second modulo is for walking backwards, where C++ gives a negative remainder: from 0
    // with 3 images, -1 % 3 is -1, and (-1 + 3) % 3 gives the last index, 2.
    const int i = ((from + (backwards ? -step : step)) % count + count) % count;
    CSceneImage* image = container->RawImageAt(i);
    if (image->IsDeleted()) continue;
    container->SelectImage(image, true);
    return;
  }
}

// --- mouse ------------------------------------------------------------------------------

CSceneImage* CPelioSceneView::SingleShownSelection() const {
  const CSceneContainer* container = Container();
  if (!container || container->GetSelection().size() != 1) return nullptr;
  // Handles are drawn only for an image shown at the current time; hidden ones cannot be grabbed.
  CSceneImage* image = container->GetSelection().front();
  return image->IsVisibleNow() ? image : nullptr;
}

int CPelioSceneView::HitDesignHandles(QPointF widgetPoint) const {
  // The handles belong to a frame one widget pixel outside the design area. Growing the rectangle
  // after the conversion keeps that distance the same at any zoom.
  const Rect r = transform_.ToWidgetPixels(design_);
  return HitTestHandles(WidgetPixel(widgetPoint),
                        GetHandleRects(Rect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}));
}

int CPelioSceneView::HitImageHandles(const CSceneImage& image, QPointF widgetPoint) const {
  return HitTestHandles(WidgetPixel(widgetPoint),
                        GetHandleRects(transform_.ToWidgetPixels(image.GetViewRect())));
}

void CPelioSceneView::ShowCursorFor(int handle) {
  viewport()->setCursor(HandleCursor(handle));
}

void CPelioSceneView::mousePressEvent(QMouseEvent* e) {
  if (!IsOpen()) return;
  setFocus(Qt::MouseFocusReason);
  const QPointF widgetPoint = e->position();
  // A right press only selects. The menu is built on release, so it already fits the new
  // selection.
  if (e->button() == Qt::RightButton) {
    CancelDrag();
    SelectAt(transform_.ToCanvasPixel(widgetPoint), e->modifiers() & Qt::ControlModifier);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  if (!doc_->GetCurrentContainer()) doc_->SelectObject(doc_->GetBackground());
  // The tests below run in order of priority: handles of the single selected image, handles of the
  // design area, the image under the pointer, then a rubber band if the press is outside the
  // design area. A handle therefore wins over an image beneath it.
  BeginDrag(widgetPoint);
  const bool control = e->modifiers() & Qt::ControlModifier;
  if (const CSceneImage* only = SingleShownSelection()) {
    handle_ = HitImageHandles(*only, widgetPoint);
    if (handle_ != kNoHandle) mode_ = kImageResize;
  }
  if (mode_ == kNoDrag) {
    handle_ = HitDesignHandles(widgetPoint);
    if (handle_ != kNoHandle) mode_ = kDesignResize;
  }
  if (mode_ != kNoDrag) ShowCursorFor(handle_);
  if (mode_ == kNoDrag && SelectAt(transform_.ToCanvasPixel(widgetPoint), control)) {
    viewport()->update();
    mode_ = kImageMove;
  }
  if (mode_ == kNoDrag && !RectContains(design_, transform_.ToCanvasPixel(widgetPoint))) mode_ = kRubberBand;
  // Nothing of the playing action may change; selecting and the rubber band still work.
  if (IsPreviewing() && mode_ != kRubberBand) mode_ = kNoDrag;
  // The rectangle at the press is the base of the whole resize: each move adds the full distance
  // to it, so rounding and snapping do not pile up. The selection cannot be null here, as this
  // mode was set from it above.
  if (mode_ == kImageResize) dragImageStart_ = SingleShownSelection()->GetViewRect();
  // Needs mode_ and dragImageStart_ in place, since the limit is worked out from them.
  if (mode_ != kNoDrag) ConfineDrag(handle_);
}

// Start and current point begin equal, so MovedEnough stays false until the pointer travels.
void CPelioSceneView::BeginDrag(QPointF widgetPoint) {
  mode_ = kNoDrag;
  dragStart_ = dragCurrent_ = transform_.ToCanvas(widgetPoint);
  handle_ = kNoHandle;
  limit_.reset();
}

void CPelioSceneView::ConfineDrag(int handle) {
  // Sets the region the dragging point may go to. A design resize keeps the background's minimum
  // size and an image resize keeps one pixel; other modes stay within the part of the canvas
  // visible at the press.
  Rect limit = kWhole;
  switch (mode_) {
    case kDesignResize:
      if (const CBackground* bg = doc_->GetBackground())
        limit = drag::DesignAreaLimit(design_, handle, bg->GetMinWidth(), bg->GetMinHeight(), kWhole);
      break;
    case kImageResize:
      limit = drag::ImageLimit(dragImageStart_, handle, kWhole);
      break;
    default: {
      const QPointF a = transform_.ToCanvas(QPointF(0, 0));
      const QPointF b = transform_.ToCanvas(QPointF(viewport()->width(), viewport()->height()));
      limit_ = QRectF(a, b);
      return;
    }
  }
  // An empty region is not stored: limit_ stays unset from BeginDrag, and Clamped then lets the
  // point through.
  if (limit.right > limit.left && limit.bottom > limit.top)
    limit_ =
        QRectF(limit.left, limit.top, double(limit.right) - limit.left, double(limit.bottom) - limit.top);
}

QPointF CPelioSceneView::Clamped(QPointF p) const {
  if (!limit_ || limit_->isEmpty()) return p;
  // The right and bottom edges are outside the limit, as a confined pointer never reaches them.
  const double last = 1.0 / transform_.Zoom();
  // `last` is one widget pixel in canvas units: at 200 % a right edge of 100 allows up to 99.5.
  // The inner std::max keeps the upper bound from falling below the lower one, for which
  // std::clamp is undefined.
  return QPointF(std::clamp(p.x(), limit_->left(), std::max(limit_->left(), limit_->right() - last)),
                 std::clamp(p.y(), limit_->top(), std::max(limit_->top(), limit_->bottom() - last)));
}

bool CPelioSceneView::MovedEnough() const {
  // The threshold is on the screen, whatever the zoom.
  const double z = transform_.Zoom();
  // Either axis is enough. At 400 % half a design pixel is already 2 screen pixels and counts; at
  // 50 % it takes 4 design pixels.
  return std::abs(dragCurrent_.x() - dragStart_.x()) * z >= drag::kDragThreshold ||
         std::abs(dragCurrent_.y() - dragStart_.y()) * z >= drag::kDragThreshold;
}

Rect CPelioSceneView::ProposedDesignRect() const {
  const CBackground* bg = IsOpen() ? doc_->GetBackground() : nullptr;
  return drag::DesignAreaRect(design_, handle_, Trunc(dragCurrent_.x() - dragStart_.x()),
                              Trunc(dragCurrent_.y() - dragStart_.y()),
                              bg ? bg->GetMinWidth() : CBackground::kDefaultMinWidth,
                              bg ? bg->GetMinHeight() : CBackground::kDefaultMinHeight);
}

Rect CPelioSceneView::ProposedRect(const CSceneImage& image) const {
  const int dx = Trunc(dragCurrent_.x() - dragStart_.x());
  const int dy = Trunc(dragCurrent_.y() - dragStart_.y());
  // Keeps the snapping distance at 5 screen pixels: at 200 % it is 2.5 design pixels, so an edge 2
  // away snaps and one 3 away does not.
  const double snap = drag::kSnapPixels / transform_.Zoom();
  if (mode_ == kImageResize) return drag::ResizeRect(dragImageStart_, design_, handle_, dx, dy, snap);
  // The empty rectangle means "not moved yet"; CommitDrag skips such images. A resize returns
  // before this test, so CommitDrag checks the threshold for it.
  if (!MovedEnough()) return Rect{};
  return drag::MoveRect(image.GetViewRect(), design_, dx, dy, snap);
}

void CPelioSceneView::mouseMoveEvent(QMouseEvent* e) {
  if (!IsOpen()) return;
  const QPointF widgetPoint = e->position();
  // With no button down only the cursor is chosen, testing the image's handles before the design
  // area's, in the same order as a press.
  if (e->buttons() == Qt::NoButton) {
    int handle = kNoHandle;
    if (const CSceneImage* only = SingleShownSelection()) handle = HitImageHandles(*only, widgetPoint);
    if (handle == kNoHandle) handle = HitDesignHandles(widgetPoint);
    ShowCursorFor(handle);
    return;
  }
  // A second button or a held modifier pauses the drag without ending it; mode_ stays, and the
  // next plain move carries on.
  if (e->buttons() != Qt::LeftButton || e->modifiers() != Qt::NoModifier || mode_ == kNoDrag) return;
  dragCurrent_ = Clamped(transform_.ToCanvas(widgetPoint));
  if (!MovedEnough()) return;
  TrackDrag();
  viewport()->update();
}

void CPelioSceneView::TrackDrag() {
  // Hints carry rectangles relative to the design area's corner: with the origin at (40, 40), a
  // canvas left of 100 is sent as 60.
  const Point origin = doc_->GetDesignOrigin();
  auto toDesign = [origin](Rect r) {
    return Rect{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
  };
  if (mode_ == kDesignResize) {
    doc_->UpdateAllViews(this, Hint::DesignAreaTracking, toDesign(ProposedDesignRect()));
  } else if (mode_ == kImageResize || mode_ == kImageMove) {
    // A copy, so that the loop stays valid if a view changes the selection while handling the
    // hint.
    const auto selection = Container()->GetSelection();
    for (const CSceneImage* image : selection)
      if (!image->IsDeleted())
        doc_->UpdateAllViews(this, Hint::ImageTracking, toDesign(ProposedRect(*image)));
  }
}

void CPelioSceneView::mouseReleaseEvent(QMouseEvent* e) {
  if (!IsOpen()) return;
  if (e->button() == Qt::RightButton) {
    // The menu runs its own event loop, so the scene may change while it is open. RunCommand
    // therefore looks up the container and the preview state again.
    if (auto menu = BuildContextMenu()) {
      if (QAction* chosen = menu->exec(e->globalPosition().toPoint())) RunCommand(chosen->data().toInt());
    }
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  // The release point counts even when no move event was sent for it, and here modifiers do not
  // matter.
  if (mode_ != kNoDrag) dragCurrent_ = Clamped(transform_.ToCanvas(e->position()));
  // Must run before mode_ is reset, because the mode decides what is committed.
  CommitDrag();
  mode_ = kNoDrag;
  limit_.reset();
  ShowCursorFor(kNoHandle);
  viewport()->update();
}

void CPelioSceneView::CommitDrag() {
  CSceneContainer* container = Container();
  switch (mode_) {
    case kDesignResize: {
      const Rect r = ProposedDesignRect();
      // Compares sizes only, so a handle that ends where it began makes no change to the document.
      if (r.right - r.left != design_.right - design_.left ||
          r.bottom - r.top != design_.bottom - design_.top)
        doc_->SetDesignSize(r.right - r.left, r.bottom - r.top);
      break;
    }
    case kImageResize: {
      // A click on a handle that did not travel changes nothing, also near an edge.
      if (!container || container->GetSelection().size() != 1 || !MovedEnough()) break;
      const Rect r = ProposedRect(*container->GetSelection().front());
      container->GetSelection().front()->SetRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      break;
    }
    case kImageMove: {
      if (!container) break;
      const auto selection = container->GetSelection();
      // All targets are worked out before the first MoveTo, so moving one image cannot affect
      // another's. Each image snaps by its own edges.
      std::vector<std::pair<CSceneImage*, Rect>> moves;
      for (CSceneImage* image : selection) {
        const Rect r = ProposedRect(*image);
        if (!image->IsDeleted() && r != Rect{}) moves.emplace_back(image, r);
      }
      // Lives to the end of the case, so that all the MoveTo calls fall inside one group.
      CUndoGroup group(doc_);
      for (auto& [image, r] : moves) image->MoveTo(r.left, r.top);
      break;
    }
    case kRubberBand: {
      if (!container) break;
      // Sorted here because the band may be drawn in any direction.
      const double left = std::min(dragStart_.x(), dragCurrent_.x());
      const double right = std::max(dragStart_.x(), dragCurrent_.x());
      const double top = std::min(dragStart_.y(), dragCurrent_.y());
      const double bottom = std::max(dragStart_.y(), dragCurrent_.y());
      // The band replaces the selection; the images found are then added one by one.
      container->ClearSelectionSilently();
      for (int i = 0; i < container->RawImageCount(); ++i) {
        CSceneImage* image = container->RawImageAt(i);
        const Rect r = image->GetViewRect();
        // An image must lie wholly inside the band, though touching its edge is enough: a band
        // from 10 to 50 takes an image from 10 to 50 but not one from 9 to 50.
        if (!image->IsDeleted() && r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom)
          container->SelectImage(image, false);
      }
      break;
    }
    default:
      break;
  }
}

void CPelioSceneView::CancelDrag() {
  // The document needs no undoing, since only CommitDrag changes it. With the mode cleared, later
  // moves and the release of the still pressed button do nothing.
  const bool wasDragging = mode_ != kNoDrag;
  mode_ = kNoDrag;
  limit_.reset();
  ShowCursorFor(kNoHandle);
  if (wasDragging) viewport()->update();
}

void CPelioSceneView::focusOutEvent(QFocusEvent* e) {
  CancelDrag();
  QAbstractScrollArea::focusOutEvent(e);
}

void CPelioSceneView::wheelEvent(QWheelEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(e);
  // The point under the pointer stays where it is.
  if (e->angleDelta().y() != 0)
    SetZoomAround(NextZoom(transform_.Zoom(), e->angleDelta().y() > 0), e->position());
  e->accept();
}

// --- keys -------------------------------------------------------------------------------

bool CPelioSceneView::event(QEvent* e) {
  // Tab and Shift+Tab walk the images instead of the focus chain.
  if (e->type() == QEvent::KeyPress) {
    // Caught here because QWidget::event uses Tab to move the focus before keyPressEvent would see
    // it. Without a container the keys keep that normal use.
    auto* key = static_cast<QKeyEvent*>(e);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && IsOpen() && Container()) {
      HandleKey(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

void CPelioSceneView::keyPressEvent(QKeyEvent* e) {
  if (!IsOpen() || !Container()) return QAbstractScrollArea::keyPressEvent(e);
  HandleKey(e);
}

void CPelioSceneView::HandleKey(QKeyEvent* e) {
  // Callers make sure that a container exists. Only the arrow keys leave the switch for the code
  // below; the other cases return inside it.
  CSceneContainer* container = Container();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  int dx = 0, dy = 0;
  switch (e->key()) {
    case Qt::Key_Left:
      dx = -1;
      break;
    case Qt::Key_Right:
      dx = 1;
      break;
    case Qt::Key_Up:
      dy = -1;
      break;
    case Qt::Key_Down:
      dy = 1;
      break;
    case Qt::Key_Tab:
      TabSelection(shift);
      return;
    case Qt::Key_Backtab:
      TabSelection(true);
      return;
    case Qt::Key_Delete:
      if (!IsPreviewing()) RunCommand(cmd::kDeleteImage);
      return;
    case Qt::Key_Escape:
      CancelDrag();
      return;
    case Qt::Key_Equal:
      // Ctrl++ where + needs Shift.
      if (e->modifiers() & Qt::ControlModifier) ZoomIn();
      return;
    default:
      QAbstractScrollArea::keyPressEvent(e);
      return;
  }
  // The playing action holds still.
  if (IsPreviewing()) return;
  if (!shift) {
    // Groups the changes to all selected images, as CommitDrag does for a mouse move.
    CUndoGroup group(doc_);
    container->MoveSelection(dx, dy);
  } else {
    // The right or bottom edge moves: Left makes the image narrower, Down taller.
    container->ResizeSelected(0, 0, -dx, -dy);
  }
}

// --- drops ------------------------------------------------------------------------------

void CPelioSceneView::dragEnterEvent(QDragEnterEvent* e) {
  // Entering is accepted wherever the pointer is; dragMoveEvent then decides by position.
  if (IsOpen() && (e->mimeData()->hasUrls() || CElementDrag::CanDrop(e->mimeData(), doc_)))
    e->acceptProposedAction();
}

void CPelioSceneView::dragMoveEvent(QDragMoveEvent* e) {
  // A library element lands only on the design area; files anywhere on the canvas.
  const bool element = CElementDrag::CanDrop(e->mimeData(), doc_);
  if (IsOpen() && (element ? InDesignArea(e->position()) : e->mimeData()->hasUrls()))
    e->acceptProposedAction();
  else
    e->ignore();
}

bool CPelioSceneView::InDesignArea(QPointF at) const {
  return RectContains(design_, transform_.ToCanvasPixel(at));
}

void CPelioSceneView::dropEvent(QDropEvent* e) {
  if (!IsOpen()) return;
  // Library elements are tested before files, and this branch returns either way: an element
  // dropped outside the design area is never tried as a file.
  if (CElementDrag::CanDrop(e->mimeData(), doc_)) {
    if (InDesignArea(e->position()) && CElementDrag::DropOnCurrentContainer(*doc_, e->mimeData()))
      e->acceptProposedAction();
    return;
  }
  std::vector<std::string> files;
  // Only local files are taken; web addresses are passed over, and if nothing is left the drop is
  // not accepted.
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  if (files.empty()) return;
  e->acceptProposedAction();
  doc_->DropFilesOnScene(files);
}

// --- context menu and commands ----------------------------------------------------------

std::unique_ptr<QMenu> CPelioSceneView::BuildContextMenu() {
  CSceneContainer* container = Container();
  if (!container) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  // The command id travels in the action's data, from where mouseReleaseEvent hands it to
  // RunCommand.
  auto add = [&](int id, std::string_view text, bool enabled) {
    QAction* a = menu->addAction(Q(text));
    a->setData(id);
    a->setEnabled(enabled);
  };
  const bool previewing = IsPreviewing();
  const CElementsLibrary* library = doc_->GetElementsLibrary();
  const bool hasElements = library && library->ElementCount() > 0;
  const auto& selection = container->GetSelection();
  if (selection.empty()) {
    add(cmd::kAddImage, str::CmdAddImageMenu, !previewing);
    add(cmd::kReloadAll, str::CmdReloadMenu, hasElements);
    return menu;
  }
  const bool single = selection.size() == 1;
  const int index = container->IndexOfImage(selection.back());
  // Index 0 is the front. Of 3 images, index 0 disables Up and Front and index 2 disables Down and
  // Back; a negative index disables all four.
  const bool front = index <= 0;
  const bool back = index < 0 || index == container->ImageCount() - 1;
  const bool stacking = !previewing && single;
  add(cmd::kAddImage, str::CmdAddImageMenu, !previewing);
  add(cmd::kDeleteImage, str::CmdDeleteMenu, !previewing);
  add(cmd::kReloadImages, str::TreeReloadMenu, true);
  menu->addSeparator();
  add(cmd::kUp, str::CmdUpMenu, stacking && !front);
  add(cmd::kDown, str::CmdDownMenu, stacking && !back);
  add(cmd::kFront, str::CmdFrontMenu, stacking && !front);
  add(cmd::kBack, str::CmdBackMenu, stacking && !back);
  menu->addSeparator();
  add(cmd::kExploreFolder, str::CanvasExploreMenu, single);
  add(cmd::kFileProperties, str::CanvasPropertiesMenu, single);
  return menu;
}

void CPelioSceneView::RunCommand(int id) {
  CSceneContainer* container = Container();
  if (!container) return;
  CSceneImage* last = container->GetSelection().empty() ? nullptr : container->GetSelection().back();
  switch (id) {
    case cmd::kDeleteImage: {
      const CSceneObject* current = doc_->GetCurrentObject();
      // The current object must be an image as well: with something else current, Delete does
      // nothing even if images are selected.
      if (IsPreviewing() || !current || current->GetType() != ObjectType::SceneImage) return;
      container->DeleteSelectedImages();
      // The deleted images are no selection any more; their container is.
      doc_->SelectObject(container);
      doc_->UpdateAllViews(nullptr, Hint::Refresh);
      break;
    }
    case cmd::kUp:
      if (!IsPreviewing()) doc_->MoveForward();
      break;
    case cmd::kDown:
      if (!IsPreviewing()) doc_->MoveBackward();
      break;
    case cmd::kFront:
      if (!IsPreviewing()) doc_->BringToFront();
      break;
    case cmd::kBack:
      if (!IsPreviewing()) doc_->SendToBack();
      break;
    case cmd::kAddImage:
      if (!IsPreviewing()) doc_->AddImages();
      break;
    case cmd::kReloadImages: {
      // A set, because several selected images may show the same element, which then reloads only
      // once.
      std::set<CImageElement*> elements;
      for (CSceneImage* image : container->GetSelection())
        if (image->GetElement()) elements.insert(image->GetElement());
      for (CImageElement* element : elements) element->Reload();
      break;
    }
    case cmd::kReloadAll:
      if (CElementsLibrary* library = doc_->GetElementsLibrary()) library->ReloadAll();
      break;
    case cmd::kExploreFolder:
      if (last && last->GetElement())
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(FolderOf(last->GetElement()->GetFileName()))));
      break;
    case cmd::kFileProperties:
      if (last && last->GetElement()) ShowFileProperties(this, *last->GetElement());
      break;
    default:
      break;
  }
  viewport()->update();
}

}  // namespace pelio
