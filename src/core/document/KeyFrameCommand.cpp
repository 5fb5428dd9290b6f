#include "document/KeyFrameCommand.h"

#include <algorithm>

#include "model/SceneContainer.h"
#include "model/SceneImage.h"

namespace pelio {

CKeyFrameCommand::CKeyFrameCommand(CPelioSceneDoc* document, UndoKind kind, CKeyFrame* target)
    : CSnapshotCommand(document, kind, target) {
  if (kind == UndoKind::Reordered) {
    time_ = target->GetTime();
    peersBefore_ = PeersBefore(target);
  }
}

CSceneImage* CKeyFrameCommand::RefreshImage() {
  CSceneImage* image = object_->GetImage();
  if (!image) return nullptr;
  image->RefreshState(image->ShownTime());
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

void CKeyFrameCommand::Exchange() {
  if (kind_ != UndoKind::Reordered) {
    CSnapshotCommand::Exchange();
    return;
  }
  SwapTime();
  AfterExchange();
}

void CKeyFrameCommand::AfterExchange() {
  if (CSceneImage* image = RefreshImage()) document_->SelectObject(image);
}

std::vector<const CKeyFrame*> CKeyFrameCommand::PeersBefore(const CKeyFrame* frame) {
  std::vector<const CKeyFrame*> peers;
  const CSceneImage* image = frame->GetImage();
  for (int i = 0; image && i < image->RawKeyFrameCount() && image->RawKeyFrameAt(i) != frame; ++i)
    if (image->RawKeyFrameAt(i)->GetTime() == frame->GetTime()) peers.push_back(image->RawKeyFrameAt(i));
  return peers;
}

void CKeyFrameCommand::SwapTime() {
  CSceneImage* image = object_->GetImage();
  if (!image) return;
  // Keyframes whose additions were undone stay in the list and shift every index, so the
  // frame is placed by time: among the keyframes of its old time, after the ones that
  // stood before it there. The live keyframes come back in their old order and the list
  // stays sorted.
  const int time = object_->GetTime();
  std::vector<const CKeyFrame*> peers = PeersBefore(object_);
  int index = 0;
  for (int i = 0; i < image->RawKeyFrameCount(); ++i) {
    const CKeyFrame* k = image->RawKeyFrameAt(i);
    if (k == object_) continue;
    const bool wasBefore = std::find(peersBefore_.begin(), peersBefore_.end(), k) != peersBefore_.end();
    if (k->GetTime() > time_ || (k->GetTime() == time_ && !wasBefore)) break;
    ++index;
  }
  image->MoveKeyFrameToRawIndex(object_, index);
  object_->SetTime(time_);
  time_ = time;
  peersBefore_ = std::move(peers);
}

}  // namespace pelio
