#include "document/SceneImageCommand.h"

#include "document/PelioSceneDoc.h"
#include "model/SceneContainer.h"
#include "model/SceneImage.h"
#include "model/ViewHint.h"

namespace pelio {

CSceneImageCommand::CSceneImageCommand(CPelioSceneDoc* document, UndoKind kind, CSceneImage* target)
    : CUndoCommand(document, kind, target), image_(target) {
  if (kind == UndoKind::Modified) {
    snapshot_ = std::make_unique<CSceneImage>(document, target->GetContainer(), target->GetElement());
    snapshot_->CopyFrom(*target);
  } else if (kind == UndoKind::Reordered && target->GetContainer()) {
    index_ = target->GetContainer()->RawIndexOf(target);
    order_ = target->GetContainer()->GetRawOrder();
  }
}

CSceneImageCommand::~CSceneImageCommand() = default;

void CSceneImageCommand::SetDeleted(bool deleted) {
  CSceneContainer* container = image_->GetContainer();
  image_->SetDeletedFlag(deleted);
  if (deleted) {
    // A deleted image must not stay selected, or canvas edits of the selection would
    // reach it.
    if (container) container->DropFromSelection(image_);
    document_->NotifyViews(Hint::ImageDeleted, image_);
    document_->SelectObject(container);
  } else {
    // The container's time may have moved while the image was away.
    image_->RefreshState(container ? container->GetShownTime() : image_->GetCurrentState().GetTime());
    document_->NotifyViews(Hint::ImageAdded, image_);
    document_->SelectObject(image_);
  }
}

void CSceneImageCommand::SwapOrder() {
  CSceneContainer* container = image_->GetContainer();
  if (!container) return;
  std::vector<CSceneImage*> current = container->GetRawOrder();
  int left = container->RawIndexOf(image_);
  if (!container->SetRawOrder(order_)) container->MoveImageToRawIndex(image_, index_);
  order_ = std::move(current);
  index_ = left;
  document_->SelectObject(image_);
  document_->NotifyViews(Hint::ImageReordered, image_);
}

void CSceneImageCommand::Exchange() {
  if (kind_ == UndoKind::Reordered) {
    SwapOrder();
    return;
  }
  if (!snapshot_) return;  // only changes keep a snapshot
  image_->SwapWith(*snapshot_);
  document_->NotifyViews(Hint::ImageChanged, image_);
  document_->SelectObject(image_);
}

}  // namespace pelio
