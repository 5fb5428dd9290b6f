#pragma once
// Undo entry of a keyframe: added, deleted (the mark flipped), modified (a snapshot) or
// moved in time (its time and its place among the keyframes of that time). What the
// image shows depends on its keyframes, so every step refreshes the image.
#include <vector>

#include "document/SnapshotCommand.h"
#include "model/KeyFrame.h"

namespace pelio {

class CKeyFrameCommand : public CSnapshotCommand<CKeyFrame> {
 public:
  CKeyFrameCommand(CPelioSceneDoc* document, UndoKind kind, CKeyFrame* target);

 private:
  void SetDeleted(bool deleted) override;
  void Exchange() override;
  void AfterExchange() override;
  // Shows the image at its time again and tells the views; the image, or none.
  CSceneImage* RefreshImage();
  void SwapTime();
  // The keyframes of the same time that stand before it in the list.
  static std::vector<const CKeyFrame*> PeersBefore(const CKeyFrame* frame);

  // For a move: the time to go back to and the keyframes of that time before it.
  int time_ = 0;
  std::vector<const CKeyFrame*> peersBefore_;
};

}  // namespace pelio
