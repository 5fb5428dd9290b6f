/*
 * Keeps the background's colours and minimum size together with the container's content, and
 * copies or swaps them as one snapshot.
 */
#include "model/Background.h"

#include "model/SceneHost.h"
#include "model/UndoGroup.h"
#include "res/Strings.h"

namespace pelio {

CBackground::CBackground(ISceneHost* host) : CSceneContainer(host, ObjectType::Background) {
  name_ = std::string(str::BackgroundName);
}

void CBackground::Reset() {
  CSceneContainer::Reset();
  // The name is fixed text, so it is put back after the container's reset.
  name_ = std::string(str::BackgroundName);
  state_ = BackgroundState{};
}

void CBackground::CopyFrom(const CBackground& other) {
  CSceneContainer::CopyFrom(other);
  state_ = other.state_;
}

void CBackground::SwapWith(CBackground& snapshot) {
  CBackground temp(host_);
  ExchangeCopies(*this, snapshot, temp);
  KeepPrimaryInSelection();
}

void CBackground::SetMinSize(int width, int height) {
  // Returns before the group opens, so an unchanged size records nothing.
  if (width == state_.minWidth && height == state_.minHeight) return;
  CUndoGroup group(host_);
  Record(UndoKind::Modified);
  state_.minWidth = width;
  state_.minHeight = height;
  if (host_ && (host_->GetDesignHeight() < height || host_->GetDesignWidth() < width))
    host_->SetDesignSize(width, height);
  // Closed before the change is announced, so listeners run after both size edits are in the step.
  group.End();
  NotifyChanged();
}

}  // namespace pelio
