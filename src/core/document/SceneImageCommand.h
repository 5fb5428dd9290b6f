#pragma once
// Undo entry of a scene image: added, deleted, modified (a snapshot) or reordered.
#include <vector>

#include "document/SnapshotCommand.h"
#include "model/SceneImage.h"

namespace pelio {

class CSceneImageCommand : public CSnapshotCommand<CSceneImage> {
 public:
  CSceneImageCommand(CPelioSceneDoc* document, UndoKind kind, CSceneImage* target);

  // The raw index the image had before a stacking move.
  int GetStoredIndex() const { return index_; }

 private:
  void SetDeleted(bool deleted) override;
  void Exchange() override;
  void SwapOrder();

  int index_ = -1;
  // The container's whole raw order before the move: a swap across deleted images is
  // only undone exactly by putting every image back where it was.
  std::vector<CSceneImage*> order_;
};

}  // namespace pelio
