#pragma once
// A named keyframe animation of images with an optional sound, played by the client when
// a chat partner picks it.
#include "model/SceneContainer.h"

namespace pelio {

// What a snapshot of an action holds besides the container's fields.
struct ActionState {
  static constexpr int kDefaultAnimationInterval = 100;

  bool loopAnimation = false;
  int currentTime = 0;
  bool useBKSound = false;
  int animationInterval = kDefaultAnimationInterval;
};

class CAction : public CSceneContainer {
 public:
  // The name comes from the action list (NextActionName) or the project file.
  explicit CAction(ISceneHost* host);

  void Reset() override;
  // Snapshot fields: the container's, LoopAnimation, currentTime (every image is then
  // shown at the copied time), UseBKSound and AnimationInterval; never playing.
  void CopyFrom(const CAction& other);
  void SwapWith(CAction& snapshot);

  int GetShownTime() const override { return state_.currentTime; }
  CSceneImage* AddImage(CImageElement* element) override;
  // Setting an own sound clears UseBKSound.
  void SetSound(CSoundElement* sound) override;

  bool GetLoopAnimation() const { return state_.loopAnimation; }
  void SetLoopAnimation(bool flag);
  bool GetUseBKSound() const { return state_.useBKSound; }
  // Setting it clears the action's own sound.
  void SetUseBKSound(bool flag);
  int GetAnimationInterval() const { return state_.animationInterval; }
  // Fails below 10 ms per unit; an equal value succeeds without effect.
  bool SetAnimationInterval(int ms);
  int CurrentTime() const { return state_.currentTime; }
  // Shows every image at t (0 to 599); not an undoable edit.
  void SetCurrentTime(int t);
  bool IsPlaying() const { return playing_; }
  void SetPlaying(bool flag);
  // Largest last-keyframe time over the action's images; 0 without images.
  int GetMaxKeyFrameTime() const;

  // Raw fields for the project reader, which takes what the file holds.
  void AssignLoopAnimation(bool flag) { state_.loopAnimation = flag; }
  void AssignUseBKSound(bool flag) { state_.useBKSound = flag; }
  void AssignAnimationInterval(int ms) { state_.animationInterval = ms; }
  void AssignCurrentTime(int t) { state_.currentTime = t; }
  const ActionState& GetActionState() const { return state_; }

  static constexpr int kDefaultAnimationInterval = ActionState::kDefaultAnimationInterval;
  static constexpr int kMinAnimationInterval = 10;

 private:
  ActionState state_;
  // The preview runs outside the history and snapshots.
  bool playing_ = false;
};

}  // namespace pelio
