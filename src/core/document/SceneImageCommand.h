#pragma once
// Undo entry of a scene image: added, deleted, modified (a snapshot) or reordered.
#include <memory>
#include <vector>

#include "document/UndoCommand.h"

namespace pelio {

class CSceneImage;

class CSceneImageCommand : public CUndoCommand {
 public:
  CSceneImageCommand(CPelioSceneDoc* document, UndoKind kind, CSceneImage* target);
  ~CSceneImageCommand() override;

  // The raw index the image had before a stacking move.
  int GetStoredIndex() const { return index_; }

 private:
  void SetDeleted(bool deleted) override;
  void Exchange() override;
  void SwapOrder();

  CSceneImage* image_;
  std::unique_ptr<CSceneImage> snapshot_;
  int index_ = -1;
  // The container's whole raw order before the move: a swap across deleted images is
  // only undone exactly by putting every image back where it was.
  std::vector<CSceneImage*> order_;
};

}  // namespace pelio
