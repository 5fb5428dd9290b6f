#pragma once
// Undo entry of the scene information: a snapshot swapped back and forth.
#include <memory>

#include "document/UndoCommand.h"

namespace pelio {

class CSceneInfo;

class CSceneInfoCommand : public CUndoCommand {
 public:
  CSceneInfoCommand(CPelioSceneDoc* document, UndoKind kind, CSceneInfo* target);
  ~CSceneInfoCommand() override;

 private:
  void Exchange() override;

  CSceneInfo* info_;
  std::unique_ptr<CSceneInfo> snapshot_;
};

}  // namespace pelio
