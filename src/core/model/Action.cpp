#include "model/Action.h"

#include <algorithm>

#include "document/PelioSceneDoc.h"
#include "document/ViewHint.h"
#include "model/SceneImage.h"

namespace pelio {

CAction::CAction(CPelioSceneDoc* document) : CSceneContainer(document, ObjectType::Action) {}

void CAction::Reset() {
  CSceneContainer::Reset();
  loopAnimation_ = false;
  currentTime_ = 0;
  useBKSound_ = false;
  animationInterval_ = kDefaultAnimationInterval;
  playing_ = false;
}

void CAction::CopyFrom(const CAction& other) {
  CSceneContainer::CopyFrom(other);
  loopAnimation_ = other.loopAnimation_;
  currentTime_ = other.currentTime_;
  useBKSound_ = other.useBKSound_;
  animationInterval_ = other.animationInterval_;
  for (const auto& image : images_)
    if (!image->IsDeleted()) image->EvaluateAt(currentTime_);
}

void CAction::SwapWith(CAction& snapshot) {
  CAction temp(document_);
  ExchangeCopies(*this, snapshot, temp);
  KeepPrimaryInSelection();
}

CSceneImage* CAction::AddImage(CImageElement* element) {
  CSceneImage* image = CSceneContainer::AddImage(element);
  if (!image) return nullptr;
  image->EvaluateAt(currentTime_);
  if (playing_) SetPlaying(false);
  return image;
}

void CAction::SetSound(CSoundElement* sound) {
  if (sound == sound_) return;
  StopPlayingSound(sound_);
  Record(UndoKind::Modified);
  sound_ = sound;
  if (sound) useBKSound_ = false;
  NotifyChanged();
}

void CAction::SetLoopAnimation(bool flag) {
  if (flag == loopAnimation_) return;
  Record(UndoKind::Modified);
  loopAnimation_ = flag;
  NotifyChanged();
}

void CAction::SetUseBKSound(bool flag) {
  if (flag == useBKSound_) return;
  if (flag) StopPlayingSound(sound_);
  Record(UndoKind::Modified);
  useBKSound_ = flag;
  if (flag) sound_ = nullptr;
  NotifyChanged();
}

bool CAction::SetAnimationInterval(int ms) {
  if (ms == animationInterval_) return true;
  if (ms < kMinAnimationInterval) return false;
  Record(UndoKind::Modified);
  animationInterval_ = ms;
  NotifyChanged();
  if (document_) document_->NotifyViews(Hint::AnimationIntervalChanged, this);
  return true;
}

void CAction::SetCurrentTime(int t) {
  if (t < 0 || t >= kTimeUnits) return;
  for (const auto& image : images_)
    if (!image->IsDeleted()) image->EvaluateAt(t);
  currentTime_ = t;
  if (document_) document_->NotifyViews(Hint::ActionTimeChanged, this);
}

void CAction::SetPlaying(bool flag) {
  if (flag == playing_) return;
  playing_ = flag;
  for (const auto& image : images_) {
    if (flag)
      image->StartAnimation();
    else
      image->StopAnimation();
  }
  if (document_) document_->NotifyViews(Hint::ActionPlayingChanged, this);
}

int CAction::GetMaxKeyFrameTime() const {
  int most = 0;
  for (const auto& image : images_)
    if (!image->IsDeleted()) most = std::max(most, image->GetLastKeyFrameTime());
  return most;
}

}  // namespace pelio
