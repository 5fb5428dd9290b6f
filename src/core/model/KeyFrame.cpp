/*
 * Resets, copies and exchanges a keyframe's recorded fields, so that a snapshot can trade contents
 * with a live keyframe while the owning image stays put.
 */
#include "model/KeyFrame.h"

namespace pelio {

CKeyFrame::CKeyFrame(ISceneHost* host, CSceneImage* image)
    : CSceneObject(host, ObjectType::KeyFrame), image_(image) {}

void CKeyFrame::Reset() {
  CSceneObject::Reset();
  state_ = KeyFrameState{};
}

void CKeyFrame::CopyFrom(const CKeyFrame& other) {
  CopyCommonFrom(other);
  state_ = other.state_;
}

void CKeyFrame::SwapWith(CKeyFrame& snapshot) {
  CKeyFrame temp(host_, image_);
  ExchangeCopies(*this, snapshot, temp);
}

}  // namespace pelio
