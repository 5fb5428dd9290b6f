#pragma once
// Undo entry of a keyframe: added, deleted (the mark flipped) or modified (a snapshot).
#include <memory>

#include "document/UndoCommand.h"

namespace pelio {

class CKeyFrame;

class CKeyFrameCommand : public CUndoCommand {
 public:
  CKeyFrameCommand(CPelioSceneDoc* document, UndoKind kind, CKeyFrame* target);
  ~CKeyFrameCommand() override;

 private:
  void SetDeleted(bool deleted) override;
  void Exchange() override;

  CKeyFrame* frame_;
  std::unique_ptr<CKeyFrame> snapshot_;
};

}  // namespace pelio
