#pragma once
// A named keyframe animation of images with an optional sound, played by the client when
// a chat partner picks it.
#include "model/SceneContainer.h"

namespace pelio {

class CXmlDoc;

class CAction : public CSceneContainer {
 public:
  // The name comes from the action list (NextActionName) or the project file.
  explicit CAction(CPelioSceneDoc* document);

  void Reset() override;
  // Snapshot fields: the container's, LoopAnimation, currentTime (every image is then
  // shown at the copied time), UseBKSound and AnimationInterval; never playing.
  void CopyFrom(const CAction& other);
  void SwapWith(CAction& snapshot);

  int GetShownTime() const override { return currentTime_; }
  CSceneImage* AddImage(CImageElement* element) override;
  // Setting an own sound clears UseBKSound.
  void SetSound(CSoundElement* sound) override;

  bool GetLoopAnimation() const { return loopAnimation_; }
  void SetLoopAnimation(bool flag);
  bool GetUseBKSound() const { return useBKSound_; }
  // Setting it clears the action's own sound.
  void SetUseBKSound(bool flag);
  int GetAnimationInterval() const { return animationInterval_; }
  // Fails below 10 ms per unit; an equal value succeeds without effect.
  bool SetAnimationInterval(int ms);
  int CurrentTime() const { return currentTime_; }
  // Shows every image at t (0 to 599); not an undoable edit.
  void SetCurrentTime(int t);
  bool IsPlaying() const { return playing_; }
  void SetPlaying(bool flag);
  // Largest last-keyframe time over the action's images; 0 without images.
  int GetMaxKeyFrameTime() const;

  // The project file's Action entry.
  bool WriteXml(CXmlDoc& xml) const;
  bool ReadXml(CXmlDoc& xml);

  // Raw fields for the project reader, which takes what the file holds.
  void AssignLoopAnimation(bool flag) { loopAnimation_ = flag; }
  void AssignUseBKSound(bool flag) { useBKSound_ = flag; }
  void AssignAnimationInterval(int ms) { animationInterval_ = ms; }
  void AssignCurrentTime(int t) { currentTime_ = t; }

  static constexpr int kDefaultAnimationInterval = 100;
  static constexpr int kMinAnimationInterval = 10;

 private:
  bool loopAnimation_ = false;
  int currentTime_ = 0;
  bool useBKSound_ = false;
  int animationInterval_ = kDefaultAnimationInterval;
  bool playing_ = false;
};

}  // namespace pelio
