#include "document/KeyFrameCommand.h"

#include "document/PelioSceneDoc.h"
#include "model/KeyFrame.h"
#include "model/SceneContainer.h"
#include "model/SceneImage.h"
#include "model/ViewHint.h"

namespace pelio {

CKeyFrameCommand::CKeyFrameCommand(CPelioSceneDoc* document, UndoKind kind, CKeyFrame* target)
    : CUndoCommand(document, kind, target), frame_(target) {
  if (kind == UndoKind::Modified) {
    snapshot_ = std::make_unique<CKeyFrame>(document, target->GetImage());
    snapshot_->CopyFrom(*target);
  }
}

CKeyFrameCommand::~CKeyFrameCommand() = default;

void CKeyFrameCommand::SetDeleted(bool deleted) {
  CSceneImage* image = frame_->GetImage();
  frame_->SetDeletedFlag(deleted);
  if (!image) return;
  // What the image shows depends on its keyframes.
  image->RefreshState(image->GetCurrentState().GetTime());
  document_->NotifyViews(Hint::ImageChanged, image);
  if (deleted)
    document_->SelectObject(image->GetContainer());
  else
    document_->SelectObject(image);
}

void CKeyFrameCommand::Exchange() {
  if (!snapshot_) return;  // only changes keep a snapshot
  frame_->SwapWith(*snapshot_);
  CSceneImage* image = frame_->GetImage();
  if (!image) return;
  image->RefreshState(image->GetCurrentState().GetTime());
  document_->NotifyViews(Hint::ImageChanged, image);
  document_->SelectObject(image);
}

}  // namespace pelio
