#pragma once
// Undo entry of an action: added, deleted (the mark flipped) or modified (a snapshot).
#include <memory>

#include "document/UndoCommand.h"

namespace pelio {

class CAction;

class CActionCommand : public CUndoCommand {
 public:
  CActionCommand(CPelioSceneDoc* document, UndoKind kind, CAction* target);
  ~CActionCommand() override;

 private:
  void SetDeleted(bool deleted) override;
  void Exchange() override;

  CAction* action_;
  std::unique_ptr<CAction> snapshot_;
};

}  // namespace pelio
