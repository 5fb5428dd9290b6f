#pragma once
// Undo entry of the design area size: the other width and height, exchanged with the
// document's on undo and redo.
#include "document/UndoCommand.h"

namespace pelio {

class CDesignSizeCommand : public CUndoCommand {
 public:
  CDesignSizeCommand(CPelioSceneDoc* document, int width, int height);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

 private:
  void Exchange() override;

  int width_;
  int height_;
};

}  // namespace pelio
