#pragma once
// Undo entry of an action: added, deleted (the mark flipped) or modified (a snapshot).
#include "document/SnapshotCommand.h"
#include "model/Action.h"

namespace pelio {

class CActionCommand : public CSnapshotCommand<CAction> {
 public:
  using CSnapshotCommand::CSnapshotCommand;

 private:
  void SetDeleted(bool deleted) override;
};

}  // namespace pelio
