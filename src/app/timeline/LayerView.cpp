/*
 * Shows the current container's images as a list beside the keyframe grid and turns clicks and
 * keys into selection, menu and delete commands. It keeps no list of its own: painting, hit
 * testing and the menu ask the document for the container afresh, and the scroll position comes
 * from the grid. A click only changes the selection in the container; the list is redrawn when the
 * document's hints reach OnUpdate. Attach has to run before there are rows to show, and without a
 * grid the list stays at its first row.
 */
#include "timeline/LayerView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "document/PelioSceneDoc.h"
#include "model/ImageElement.h"
#include "model/SceneContainer.h"
#include "model/SceneImage.h"
#include "res/Strings.h"
#include "shell/CanvasFont.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/DocCommands.h"
#include "shell/QtText.h"
#include "timeline/FileDrops.h"
#include "timeline/FrameView.h"
#include "timeline/LayerListPainter.h"
#include "timeline/TimelineGeometry.h"

namespace pelio {

using namespace timeline;

CLayerView::CLayerView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("LayerView"));
  // A pane of its own: clicking it takes the keyboard focus, which the keys follow.
  setFocusPolicy(Qt::StrongFocus);
  // The rows scroll with the grid; the list has no scroll bars of its own.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Qt no longer clears the viewport before a paint, so the painter must fill every pixel; its
  // first fill covers the whole size.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

CLayerView::~CLayerView() {
  if (doc_) doc_->RemoveView(this);
}

// The old document is left before the new one is joined, so attaching the same one again is
// harmless. The drop state is read here because the document may be open already, with no further
// hint to announce it.
void CLayerView::Attach(CPelioSceneDoc* doc) {
  if (doc_) doc_->RemoveView(this);
  doc_ = doc;
  if (doc_) doc_->AddView(this);
  AcceptDrops(doc_ && doc_->IsOpen());
  Repaint();
}

void CLayerView::AcceptDrops(bool accept) {
  setAcceptDrops(accept);
  viewport()->setAcceptDrops(accept);
}

void CLayerView::SetFooterHeight(int height) {
  footerHeight_ = height;
  Repaint();
}

void CLayerView::Repaint() {
  viewport()->update();
}

CSceneContainer* CLayerView::Container() const {
  return doc_ && doc_->IsOpen() ? doc_->GetCurrentContainer() : nullptr;
}

int CLayerView::FirstRow() const {
  // The qualified name is needed, as the plain one would find this member.
  return timeline::FirstRow(grid_ ? grid_->VertScroll() : 0);
}

// Whole-number division turns the distance below the ruler into a row. The limit under the last
// row keeps the index below ImageCount: with 5 images and a first row of 2, three rows remain, so
// the quotient is at most 2 and the last index 4.
CSceneImage* CLayerView::ImageAt(int y) const {
  const CSceneContainer* container = Container();
  if (!container || y <= kRulerHeight || y >= viewport()->height() - footerHeight_) return nullptr;
  const int first = FirstRow();
  if (y >= kRulerHeight + kRowPitch * (container->ImageCount() - first)) return nullptr;
  return container->ImageAt(first + (y - kRulerHeight) / kRowPitch);
}

void CLayerView::OnUpdate(IDocView* /*sender*/, Hint hint, CSceneObject* /*object*/) {
  switch (hint) {
    case Hint::ProjectOpened:
      AcceptDrops(true);
      Repaint();
      break;
    case Hint::ContentsDeleted:
      AcceptDrops(false);
      Repaint();
      break;
    case Hint::ImageSelected:
    case Hint::ImageUnselected:
    case Hint::ImageChanged:
    case Hint::ImageAdded:
    case Hint::ImageDeleted:
    case Hint::ImageReordered:
    case Hint::ActionSelected:
    case Hint::ActionDeleted:
    case Hint::BackgroundSelected:
    case Hint::Refresh:
      Repaint();
      break;
    // Hints for the time and the playing state end here, since nothing painted in the list depends
    // on them.
    default:
      break;
  }
}

void CLayerView::paintEvent(QPaintEvent* /*e*/) {
  LayerPicture g;
  g.size = viewport()->size();
  g.vertScroll = grid_ ? grid_->VertScroll() : 0;
  g.footerHeight = footerHeight_;
  g.container = Container();
  g.font = CanvasFont();
  QPainter p(viewport());
  CLayerListPainter::Paint(p, g);
}

void CLayerView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  // Both buttons select on the press, so the menu that the right button opens on release finds
  // that row's image selected. A press outside the rows leaves the selection alone.
  CSceneImage* image = ImageAt(qRound(e->position().y()));
  if (CSceneContainer* container = Container(); container && image) container->SelectImage(image, true);
}

void CLayerView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::RightButton) return;
  if (std::unique_ptr<QMenu> menu = BuildContextMenu()) {
    // The chosen action belongs to the menu, so its id is read while the menu still exists. The
    // menu runs its own event loop, which is why RunCommand looks the container up again.
    if (QAction* chosen = menu->exec(e->globalPosition().toPoint())) RunCommand(chosen->data().toInt());
  }
}

void CLayerView::contextMenuEvent(QContextMenuEvent* e) {
  // The pointer's menu opens when the right button comes up; this one is the keyboard's.
  e->accept();
  if (e->reason() == QContextMenuEvent::Mouse) return;
  if (std::unique_ptr<QMenu> menu = BuildContextMenu()) {
    if (QAction* chosen = menu->exec(viewport()->mapToGlobal(QPoint(5, kFirstRowTop)))) RunCommand(chosen->data().toInt());
  }
}

std::unique_ptr<QMenu> CLayerView::BuildContextMenu() {
  CSceneContainer* container = Container();
  if (!container) return nullptr;
  const bool previewing = CDocCommands::IsPreviewRunning(*doc_);
  const auto& selection = container->GetSelection();
  const CSceneImage* image = selection.empty() ? nullptr : selection.back();
  const int index = image ? container->IndexOfImage(image) : -1;
  // No image gives index -1, which counts as both front and back. With three images, index 0 turns
  // Up and Front off, and index 2 turns Down and Back off.
  const bool front = index <= 0;
  const bool back = index < 0 || index == container->ImageCount() - 1;
  auto menu = std::make_unique<QMenu>(this);
  auto add = [&](int id, std::string_view text, bool enabled) {
    QAction* a = menu->addAction(Q(text));
    a->setData(id);
    a->setEnabled(enabled);
  };
  add(cmd::kAddImage, str::CmdAddImageMenu, !previewing);
  add(cmd::kDeleteImage, str::CmdDeleteMenu, image && !previewing);
  add(cmd::kReloadImages, str::TreeReloadMenu, image);
  menu->addSeparator();
  add(cmd::kUp, str::CmdUpMenu, image && !front && !previewing);
  add(cmd::kDown, str::CmdDownMenu, image && !back && !previewing);
  add(cmd::kFront, str::CmdFrontMenu, image && !front && !previewing);
  add(cmd::kBack, str::CmdBackMenu, image && !back && !previewing);
  menu->addSeparator();
  add(cmd::kExploreFolder, str::CanvasExploreMenu, image);
  add(cmd::kFileProperties, str::CanvasPropertiesMenu, image);
  return menu;
}

void CLayerView::RunCommand(int id) {
  CSceneContainer* container = Container();
  if (!container) return;
  switch (id) {
    case cmd::kDeleteImage:
      DeleteCurrentImage();
      break;
    case cmd::kReloadImages:
      // The list's reload is for the image of its highlighted row alone.
      if (!container->GetSelection().empty())
        if (CImageElement* element = container->GetSelection().back()->GetElement()) element->Reload();
      break;
    default:
      if (canvasCommands_) canvasCommands_(id);
      break;
  }
}

// Adding count before the modulo keeps the result from going negative: with 4 images, step -1 from
// index 0 gives 3, and step 1 from index 3 gives 0. A step must therefore not be below -count.
void CLayerView::SelectNeighbour(int step) {
  CSceneContainer* container = Container();
  if (!container || container->GetSelection().empty() || container->ImageCount() == 0) return;
  const int count = container->ImageCount();
  const int index = container->IndexOfImage(container->GetSelection().back());
  if (index < 0) return;
  // From the first row up goes to the last, from the last down to the first.
  container->SelectImage(container->ImageAt((index + step + count) % count), true);
}

void CLayerView::DeleteCurrentImage() {
  CSceneObject* current = doc_ && doc_->IsOpen() ? doc_->GetCurrentObject() : nullptr;
  // The type test makes the cast below valid. The preview is tested here as well because the
  // Delete key does not pass through the menu, where the entry would be disabled.
  if (!current || current->GetType() != ObjectType::SceneImage || CDocCommands::IsPreviewRunning(*doc_)) return;
  auto* image = static_cast<CSceneImage*>(current);
  if (CSceneContainer* container = image->GetContainer(); container && container->RemoveImage(image))
    doc_->UpdateAllViews(nullptr, Hint::Refresh);
}

void CLayerView::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
      SelectNeighbour(-1);
      break;
    case Qt::Key_Down:
      SelectNeighbour(1);
      break;
    case Qt::Key_Delete:
      DeleteCurrentImage();
      break;
    default:
      QAbstractScrollArea::keyPressEvent(e);
      return;
  }
  e->accept();
}

// sendEvent delivers at once and takes no ownership, so the event Qt passed in can be handed on as
// it is.
void CLayerView::wheelEvent(QWheelEvent* e) {
  // The rows scroll with the grid's scroll bar.
  if (grid_) QCoreApplication::sendEvent(grid_, e);
}

void CLayerView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  Repaint();
}

void CLayerView::dragEnterEvent(QDragEnterEvent* e) {
  AcceptFiles(doc_, e);
}

void CLayerView::dragMoveEvent(QDragMoveEvent* e) {
  AcceptFiles(doc_, e);
}

void CLayerView::dropEvent(QDropEvent* e) {
  DropFiles(doc_, e);
}

}  // namespace pelio
