#include "document/KeyFrameCommand.h"

#include "model/SceneContainer.h"
#include "model/SceneImage.h"

namespace pelio {

CSceneImage* CKeyFrameCommand::RefreshImage() {
  CSceneImage* image = object_->GetImage();
  if (!image) return nullptr;
  image->RefreshState(image->GetCurrentState().GetTime());
  document_->NotifyViews(Hint::ImageChanged, image);
  return image;
}

void CKeyFrameCommand::SetDeleted(bool deleted) {
  object_->SetDeletedFlag(deleted);
  CSceneImage* image = RefreshImage();
  if (!image) return;
  if (deleted)
    document_->SelectObject(image->GetContainer());
  else
    document_->SelectObject(image);
}

void CKeyFrameCommand::AfterExchange() {
  if (CSceneImage* image = RefreshImage()) document_->SelectObject(image);
}

}  // namespace pelio
