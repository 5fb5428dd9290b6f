/*
 * Undoes and redoes a change of the scene information by one and the same swap with a copy, taken
 * when the entry is built and so before the change.
 */
#include "document/SceneInfoCommand.h"

#include "document/PelioSceneDoc.h"
#include "model/SceneInfo.h"
#include "model/ViewHint.h"

namespace pelio {

CSceneInfoCommand::CSceneInfoCommand(CPelioSceneDoc* document, UndoKind kind, CSceneInfo* target)
    : CUndoCommand(document, kind, target), info_(target) {
  if (kind == UndoKind::Modified) {
    snapshot_ = std::make_unique<CSceneInfo>(document);
    snapshot_->CopyFrom(*target);
  }
}

// Defined here, where CSceneInfo is complete, as deleting the snapshot requires.
CSceneInfoCommand::~CSceneInfoCommand() = default;

void CSceneInfoCommand::Exchange() {
  if (!snapshot_) return;
  info_->SwapWith(*snapshot_);
  document_->NotifyViews(Hint::SceneInfoChanged, info_);
  document_->SelectObject(info_);
}

}  // namespace pelio
