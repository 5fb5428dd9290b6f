/*
 * Counts time units for a playing action and puts its earlier time back afterwards. Start saves
 * that time, Tick advances the count, and Stop restores it. Tick never clears action_ itself; that
 * is left to Stop and Abandon.
 */
#include "model/ActionPreview.h"

#include <algorithm>

#include "model/Action.h"
#include "model/SceneImage.h"

namespace pelio {

namespace {

Rect Unite(const Rect& a, const Rect& b) {
  // An empty area must not stretch the union towards its own corner.
  if (a.left >= a.right || a.top >= a.bottom) return b;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

void CActionPreview::Start(CAction& action) {
  action_ = &action;
  counter_ = 0;
  savedTime_ = action.CurrentTime();
}

void CActionPreview::Tick(CAction* current) {
  if (!current) return;
  ++counter_;
  // With a last keyframe at 120, unit 120 is still shown and the next tick loops or stops.
  if (counter_ > current->GetMaxKeyFrameTime()) {
    if (current->GetLoopAnimation()) {
      counter_ = 0;
      current->SetCurrentTime(0);
    } else {
      current->SetPlaying(false);
    }
    return;
  }
  current->SetCurrentTime(counter_);
}

void CActionPreview::Stop(CAction& action) {
  if (action_ != &action) return;
  // Cleared first, so a view reacting to the time hint already finds IsRunning false.
  action_ = nullptr;
  action.SetCurrentTime(savedTime_);
}

void CActionPreview::Abandon() {
  action_ = nullptr;
  counter_ = 0;
}

int CActionPreview::TimeTickMs(const CAction& action) {
  return std::max(action.GetAnimationInterval(), CAction::kMinAnimationInterval);
}

Rect CActionPreview::StepAnimations(CAction& action) {
  Rect area;
  for (int i = 0; i < action.RawImageCount(); ++i) {
    CSceneImage* image = action.RawImageAt(i);
    // An image whose file could not be prepared stays still and needs no repaint.
    if (image->IsDeleted() || !image->GetAnimation()) continue;
    image->StepAnimation();
    area = Unite(area, image->GetViewRect());
  }
  return area;
}

}  // namespace pelio
