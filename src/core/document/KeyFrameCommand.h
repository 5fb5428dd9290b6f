#pragma once
// Undo entry of a keyframe: added, deleted (the mark flipped) or modified (a snapshot).
// What the image shows depends on its keyframes, so every step refreshes the image.
#include "document/SnapshotCommand.h"
#include "model/KeyFrame.h"

namespace pelio {

class CKeyFrameCommand : public CSnapshotCommand<CKeyFrame> {
 public:
  using CSnapshotCommand::CSnapshotCommand;

 private:
  void SetDeleted(bool deleted) override;
  void AfterExchange() override;
  // Shows the image at its time again and tells the views; the image, or none.
  CSceneImage* RefreshImage();
};

}  // namespace pelio
