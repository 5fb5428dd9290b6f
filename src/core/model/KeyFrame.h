#pragma once
// One keyframe of a scene image: from its time on it fixes the position, visibility and
// the anchors used when the chat window is resized. The same shape holds an image's
// current state, which lives outside the keyframe list.
#include "model/SceneObject.h"

namespace pelio {

class CSceneImage;

// The seven fields of a keyframe, what its snapshots hold besides the name.
struct KeyFrameState {
  int time = 0;
  int left = 0;
  int top = 0;
  bool animate = false;
  bool visible = true;
  int horiStretch = 0;
  int vertStretch = 0;
};

class CKeyFrame : public CSceneObject {
 public:
  CKeyFrame(ISceneHost* host, CSceneImage* image);

  void Reset() override;
  // Snapshot fields: the common ones and the seven keyframe fields, not the owning image.
  virtual void CopyFrom(const CKeyFrame& other);
  virtual void SwapWith(CKeyFrame& snapshot);

  CSceneImage* GetImage() const { return image_; }

  // Plain field access; keyframe edits are recorded by the scene image operations.
  int GetTime() const { return state_.time; }
  int GetLeft() const { return state_.left; }
  int GetTop() const { return state_.top; }
  bool GetAnimate() const { return state_.animate; }
  bool GetVisible() const { return state_.visible; }
  int GetHoriStretch() const { return state_.horiStretch; }
  int GetVertStretch() const { return state_.vertStretch; }
  void SetTime(int t) { state_.time = t; }
  void SetLeft(int v) { state_.left = v; }
  void SetTop(int v) { state_.top = v; }
  void SetAnimate(bool v) { state_.animate = v; }
  void SetVisible(bool v) { state_.visible = v; }
  void SetHoriStretch(int v) { state_.horiStretch = v; }
  void SetVertStretch(int v) { state_.vertStretch = v; }
  const KeyFrameState& GetKeyFrameState() const { return state_; }
  void AssignKeyFrameState(const KeyFrameState& state) { state_ = state; }

 private:
  CSceneImage* image_;
  KeyFrameState state_;
};

}  // namespace pelio
