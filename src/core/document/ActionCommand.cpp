#include "document/ActionCommand.h"

#include "document/PelioSceneDoc.h"
#include "model/Action.h"
#include "model/Background.h"
#include "model/ViewHint.h"

namespace pelio {

CActionCommand::CActionCommand(CPelioSceneDoc* document, UndoKind kind, CAction* target)
    : CUndoCommand(document, kind, target), action_(target) {
  if (kind == UndoKind::Modified) {
    snapshot_ = std::make_unique<CAction>(document);
    snapshot_->CopyFrom(*target);
  }
}

CActionCommand::~CActionCommand() = default;

void CActionCommand::SetDeleted(bool deleted) {
  action_->SetDeletedFlag(deleted);
  if (deleted) {
    document_->NotifyViews(Hint::ActionDeleted, action_);
    document_->SelectObject(document_->GetBackground());
  } else {
    document_->NotifyViews(Hint::ActionAdded, action_);
    document_->SelectObject(action_);
  }
}

void CActionCommand::Exchange() {
  if (!snapshot_) return;  // only changes keep a snapshot
  action_->SwapWith(*snapshot_);
  document_->NotifyViews(Hint::ActionChanged, action_);
  document_->SelectObject(action_);
}

}  // namespace pelio
