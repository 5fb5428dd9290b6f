/*
 * Undo step for one scene image. Reorders exchange the container's whole image order with a stored
 * one, while other kinds go through the snapshot base; deleting and restoring also update the
 * selection and the views.
 */
#include "document/SceneImageCommand.h"

#include "model/SceneContainer.h"

namespace pelio {

CSceneImageCommand::CSceneImageCommand(CPelioSceneDoc* document, UndoKind kind, CSceneImage* target)
    : CSnapshotCommand(document, kind, target) {
  // Taken before the reorder happens, so the command must be built first.
  if (kind == UndoKind::Reordered && target->GetContainer()) {
    index_ = target->GetContainer()->RawIndexOf(target);
    order_ = target->GetContainer()->GetRawOrder();
  }
}

void CSceneImageCommand::SetDeleted(bool deleted) {
  CSceneContainer* container = object_->GetContainer();
  // The image is only flagged, and can be restored later.
  object_->SetDeletedFlag(deleted);
  if (deleted) {
    // A deleted image must not stay selected, or canvas edits of the selection would
    // reach it.
    if (container) container->DropFromSelection(object_);
    document_->NotifyViews(Hint::ImageDeleted, object_);
    document_->SelectObject(container);
  } else {
    // The container's time may have moved while the image was away.
    object_->RefreshState(container ? container->GetShownTime() : object_->GetCurrentState().GetTime());
    document_->NotifyViews(Hint::ImageAdded, object_);
    document_->SelectObject(object_);
  }
}

void CSceneImageCommand::SwapOrder() {
  CSceneContainer* container = object_->GetContainer();
  if (!container) return;
  // With A B C stored and B A C current, this puts back A B C and stores B A C, so the next call
  // reverses it. If the container refuses the stored order, only this image moves, to its old
  // index.
  std::vector<CSceneImage*> current = container->GetRawOrder();
  int left = container->RawIndexOf(object_);
  if (!container->SetRawOrder(order_)) container->MoveImageToRawIndex(object_, index_);
  order_ = std::move(current);
  index_ = left;
  document_->SelectObject(object_);
  document_->NotifyViews(Hint::ImageReordered, object_);
}

void CSceneImageCommand::Exchange() {
  if (kind_ == UndoKind::Reordered)
    SwapOrder();
  else
    CSnapshotCommand::Exchange();
}

}  // namespace pelio
