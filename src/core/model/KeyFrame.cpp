#include "model/KeyFrame.h"

namespace pelio {

CKeyFrame::CKeyFrame(CPelioSceneDoc* document, CSceneImage* image)
    : CSceneObject(document, ObjectType::KeyFrame), image_(image) {}

void CKeyFrame::Reset() {
  CSceneObject::Reset();
  time_ = 0;
  left_ = 0;
  top_ = 0;
  animate_ = false;
  visible_ = true;
  horiStretch_ = 0;
  vertStretch_ = 0;
}

void CKeyFrame::CopyFrom(const CKeyFrame& other) {
  CopyCommonFrom(other);
  time_ = other.time_;
  left_ = other.left_;
  top_ = other.top_;
  animate_ = other.animate_;
  visible_ = other.visible_;
  horiStretch_ = other.horiStretch_;
  vertStretch_ = other.vertStretch_;
}

void CKeyFrame::SwapWith(CKeyFrame& snapshot) {
  CKeyFrame temp(document_, image_);
  ExchangeCopies(*this, snapshot, temp);
}

}  // namespace pelio
