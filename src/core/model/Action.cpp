/*
 * Edits and plays an action on top of the container's image and sound handling. Sound, background
 * sound and interval edits call Record before the field changes and NotifyChanged after it. Moving
 * the shown time or switching playback skips both and only sends the views a hint.
 */
#include "model/Action.h"

#include <algorithm>

#include "model/SceneHost.h"
#include "model/SceneImage.h"

namespace pelio {

CAction::CAction(ISceneHost* host) : CSceneContainer(host, ObjectType::Action) {}

void CAction::Reset() {
  CSceneContainer::Reset();
  state_ = ActionState{};
  playing_ = false;
}

void CAction::CopyFrom(const CAction& other) {
  CSceneContainer::CopyFrom(other);
  state_ = other.state_;
  // Runs after state_ is copied, since it reads the copied time.
  for (const auto& image : images_)
    if (!image->IsDeleted()) image->EvaluateAt(state_.currentTime);
}

void CAction::SwapWith(CAction& snapshot) {
  CAction temp(host_);
  ExchangeCopies(*this, snapshot, temp);
  KeepPrimaryInSelection();
}

CSceneImage* CAction::AddImage(CImageElement* element) {
  CSceneImage* image = CSceneContainer::AddImage(element);
  if (!image) return nullptr;
  image->EvaluateAt(state_.currentTime);
  // Only SetPlaying starts image animations, so the new image would stand still among running
  // ones; playback ends instead.
  if (playing_) SetPlaying(false);
  return image;
}

// Own sound and background sound exclude each other. The old sound is stopped while its pointer is
// still held; passing null removes it and leaves useBKSound as it was.
void CAction::SetSound(CSoundElement* sound) {
  if (IsDeleted() || sound == containerState_.sound) return;
  StopPlayingSound(containerState_.sound);
  Record(UndoKind::Modified);
  containerState_.sound = sound;
  if (sound) state_.useBKSound = false;
  NotifyChanged();
}

void CAction::SetLoopAnimation(bool flag) {
  SetField(state_.loopAnimation, flag);
}

void CAction::SetUseBKSound(bool flag) {
  if (IsDeleted() || flag == state_.useBKSound) return;
  if (flag) StopPlayingSound(containerState_.sound);
  Record(UndoKind::Modified);
  state_.useBKSound = flag;
  if (flag) containerState_.sound = nullptr;
  NotifyChanged();
}

bool CAction::SetAnimationInterval(int ms) {
  if (IsDeleted()) return false;
  // Tested before the minimum: an interval of 5 taken from a project file can be set to 5 again,
  // while 7 is refused.
  if (ms == state_.animationInterval) return true;
  if (ms < kMinAnimationInterval) return false;
  Record(UndoKind::Modified);
  state_.animationInterval = ms;
  NotifyChanged();
  if (host_) host_->NotifyViews(Hint::AnimationIntervalChanged, this);
  return true;
}

// A time out of range is ignored. The hint goes out last, so views find the images and the stored
// time in agreement.
void CAction::SetCurrentTime(int t) {
  if (t < 0 || t >= kTimeUnits) return;
  for (const auto& image : images_)
    if (!image->IsDeleted()) image->EvaluateAt(t);
  state_.currentTime = t;
  if (host_) host_->NotifyViews(Hint::ActionTimeChanged, this);
}

void CAction::SetPlaying(bool flag) {
  if (flag == playing_) return;
  playing_ = flag;
  // Deleted images are not skipped, so one deleted during playback is stopped as well.
  for (const auto& image : images_) {
    if (flag)
      image->StartAnimation();
    else
      image->StopAnimation();
  }
  if (host_) host_->NotifyViews(Hint::ActionPlayingChanged, this);
}

// CActionPreview::Tick ends or restarts the preview after this time. Images ending at 120 and 45
// give 120.
int CAction::GetMaxKeyFrameTime() const {
  int most = 0;
  for (const auto& image : images_)
    if (!image->IsDeleted()) most = std::max(most, image->GetLastKeyFrameTime());
  return most;
}

}  // namespace pelio
