#pragma once
// The placement of a library picture in the background or an action: its size, fill
// mode and stretch flags, its keyframes and the state shown at the container's time.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "env/Geometry.h"
#include "model/KeyFrame.h"
#include "model/KeyFrameStore.h"
#include "model/LiveList.h"
#include "model/SceneObject.h"

namespace pelio {

class CSceneContainer;
class CImageElement;
class CGifAnimation;

// What a snapshot of a scene image holds besides its name and current state; never the
// keyframes or the runtime identifier.
struct SceneImageState {
  CSceneContainer* container = nullptr;
  CImageElement* element = nullptr;
  int width = 1;
  int height = 1;
  int align = 1;
  bool isHoriStretch = false;
  bool isVertStretch = false;
};

class CSceneImage : public CSceneObject {
 public:
  // A new image for element, centred in the design area, with one keyframe at time 0.
  // Takes the host's next runtime identifier.
  CSceneImage(ISceneHost* host, CSceneContainer* container, CImageElement* element);
  ~CSceneImage() override;

  void Reset() override;
  // Snapshot fields: name, deleted, container, element, current state, size, stretch
  // flags and fill mode. Keyframes and the runtime identifier are not copied.
  void CopyFrom(const CSceneImage& other);
  void SwapWith(CSceneImage& snapshot);

  CSceneContainer* GetContainer() const { return state_.container; }
  CImageElement* GetElement() const { return state_.element; }
  const std::string& GetRuntimeId() const { return runtimeId_; }
  void AssignRuntimeId(const std::string& id) { runtimeId_ = id; }

  int GetWidth() const { return state_.width; }
  int GetHeight() const { return state_.height; }
  int GetAlign() const { return state_.align; }
  bool IsHoriStretch() const { return state_.isHoriStretch; }
  bool IsVertStretch() const { return state_.isVertStretch; }
  void SetHoriStretch(bool flag);
  void SetVertStretch(bool flag);
  void SetAlign(int align);
  // Raw fields for the project reader: no undo entry, no hint. The size is kept at least 1.
  void AssignSize(int width, int height);
  void AssignAlign(int align) { state_.align = align; }
  void AssignStretch(bool hori, bool vert) {
    state_.isHoriStretch = hori;
    state_.isVertStretch = vert;
  }

  // Keyframes.
  const CKeyFrame& GetCurrentState() const { return currentState_; }
  CKeyFrame& CurrentStateForReading() { return currentState_; }
  void EvaluateAt(int t);
  // The time the image is shown at: its container's, or its own without one.
  int ShownTime() const;
  // Where the image is placed and whether it shows at time t, as EvaluateAt would make
  // it, without changing anything.
  struct Placement {
    int left = 0;
    int top = 0;
    bool visible = false;
  };
  Placement PlacementAt(int t) const;
  // Like EvaluateAt, without the change hint (used when the history restores an image).
  void RefreshState(int t);
  CKeyFrame* AddKeyFrame(int t);
  // Room for count keyframes in all, for a reader that knows how many it adds; never more
  // than one per time unit besides those there already, whatever a file claims.
  void ReserveKeyFrames(int count) {
    const int more = std::min(count - keyFrames_.RawCount(), kTimeUnits);
    if (more <= 0) return;
    keyFrames_.Reserve(keyFrames_.RawCount() + more);
    frameStore_.Reserve(static_cast<std::size_t>(more));
  }
  bool RemoveKeyFrame(int t);
  // Moves the keyframe at from to time to with all it holds, tween flag included; refused
  // for the keyframe at time 0, onto time 0, onto another keyframe and past the last unit.
  // The image is then shown at its container's time.
  bool MoveKeyFrame(int from, int to);
  // A copy of the keyframe at from (time 0 included) placed at to, under the same rules.
  CKeyFrame* CopyKeyFrame(int from, int to);
  // Takes the keyframe out of the list and puts it back at index; returns the index it
  // left, or -1 when it is not in the list. Used by the history.
  int MoveKeyFrameToRawIndex(CKeyFrame* frame, int index);
  bool HasKeyFrameAt(int t) const;
  bool CanCreateTween(int t) const;
  bool CanDeleteTween(int t) const;
  bool CreateTween(int t);
  bool DeleteTween(int t);
  int KeyFrameCount() const { return keyFrames_.LiveCount(); }
  CKeyFrame* KeyFrameAt(int visibleIndex) const { return keyFrames_.LiveAt(visibleIndex); }
  int GetLastKeyFrameTime() const;
  int RawKeyFrameCount() const { return keyFrames_.RawCount(); }
  CKeyFrame* RawKeyFrameAt(int index) const { return keyFrames_.RawAt(index); }
  // The non-deleted keyframe with time t, or none.
  CKeyFrame* FindKeyFrame(int t) const;

  // Geometry (view coordinates are design-area coordinates plus the design-area origin).
  Rect GetRect() const;
  Rect GetViewRect() const;
  void SetRect(int x, int y, int w, int h);
  void MoveTo(int x, int y);
  void SetVisible(bool flag);
  void SetHoriAnchor(int mode);
  void SetVertAnchor(int mode);
  int GetHoriAnchor() const { return currentState_.GetHoriStretch(); }
  int GetVertAnchor() const { return currentState_.GetVertStretch(); }
  bool IsVisibleNow() const;
  virtual bool HitTest(Point viewPoint) const;
  bool IsSelected() const;
  void OnDesignAreaResized(int oldWidth, int oldHeight, int newWidth, int newHeight);

  // The preview's GIF animation: built when the action's preview starts (nothing for a
  // still picture or a file that cannot be read again), one 100-ms tick at a time, gone
  // when the preview stops. Drawing shows the animation's frame while there is one.
  virtual void StartAnimation();
  virtual void StopAnimation();
  void StepAnimation();
  const CGifAnimation* GetAnimation() const { return animation_.get(); }
  // The element's picture has more than one frame.
  bool IsAnimated() const;

 private:
  // Last non-deleted keyframe with time <= t and first one with time > t.
  CKeyFrame* PrevKeyFrame(int t) const;
  CKeyFrame* NextKeyFrame(int t) const;
  bool SetTween(int t, bool animate);
  // The keyframe at t, recorded before its change, or a new one there.
  CKeyFrame* KeyFrameToEdit(int t);
  // Inserts a keyframe made from model at time t, before the first keyframe (deleted ones
  // included) that lies after t, and records its addition.
  CKeyFrame* InsertKeyFrame(const CKeyFrame& model, int t, bool animate);
  bool IsFreeKeyFrameTime(int t) const;
  template <typename Apply>
  void SetAnchor(int current, int mode, Apply apply);

  SceneImageState state_;
  std::string runtimeId_;
  // Declared before the list, which destroys the keyframes in it before it goes.
  CKeyFrameStore frameStore_;
  // At most one live keyframe per time unit: short enough to be scanned, which lets the
  // generation read it while the editor paints.
  CLiveList<CKeyFrame, LiveLookup::kScanned, DestroyInStore> keyFrames_;
  CKeyFrame currentState_;
  std::unique_ptr<CGifAnimation> animation_;
};

}  // namespace pelio
