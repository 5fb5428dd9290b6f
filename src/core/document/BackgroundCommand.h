#pragma once
// Undo entry of the background: a snapshot swapped back and forth.
#include <memory>

#include "document/UndoCommand.h"

namespace pelio {

class CBackground;

class CBackgroundCommand : public CUndoCommand {
 public:
  CBackgroundCommand(CPelioSceneDoc* document, UndoKind kind, CBackground* target);
  ~CBackgroundCommand() override;

 private:
  void Exchange() override;

  CBackground* background_;
  std::unique_ptr<CBackground> snapshot_;
};

}  // namespace pelio
