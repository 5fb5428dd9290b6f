#pragma once
// One keyframe of a scene image: from its time on it fixes the position, visibility and
// the anchors used when the chat window is resized. The same shape holds an image's
// current state, which lives outside the keyframe list.
#include "model/SceneObject.h"

namespace pelio {

class CXmlDoc;

class CSceneImage;

class CKeyFrame : public CSceneObject {
 public:
  CKeyFrame(CPelioSceneDoc* document, CSceneImage* image);

  void Reset() override;
  // Snapshot fields: the common ones and the seven keyframe fields, not the owning image.
  virtual void CopyFrom(const CKeyFrame& other);
  virtual void SwapWith(CKeyFrame& snapshot);

  CSceneImage* GetImage() const { return image_; }

  // The attributes of a Frame entry; Time is read by the image, which places the frame.
  bool WriteXml(CXmlDoc& xml) const;
  void ReadXml(CXmlDoc& xml);

  // Plain field access; keyframe edits are recorded by the scene image operations.
  int GetTime() const { return time_; }
  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }
  bool GetAnimate() const { return animate_; }
  bool GetVisible() const { return visible_; }
  int GetHoriStretch() const { return horiStretch_; }
  int GetVertStretch() const { return vertStretch_; }
  void SetTime(int t) { time_ = t; }
  void SetLeft(int v) { left_ = v; }
  void SetTop(int v) { top_ = v; }
  void SetAnimate(bool v) { animate_ = v; }
  void SetVisible(bool v) { visible_ = v; }
  void SetHoriStretch(int v) { horiStretch_ = v; }
  void SetVertStretch(int v) { vertStretch_ = v; }

 private:
  CSceneImage* image_;
  int time_ = 0;
  int left_ = 0;
  int top_ = 0;
  bool animate_ = false;
  bool visible_ = true;
  int horiStretch_ = 0;
  int vertStretch_ = 0;
};

}  // namespace pelio
