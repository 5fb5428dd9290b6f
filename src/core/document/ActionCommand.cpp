/*
 * Flips the action's deleted mark, tells the views, then selects the background after a deletion
 * or the action itself after a return.
 */
#include "document/ActionCommand.h"

#include "model/Background.h"

namespace pelio {

void CActionCommand::SetDeleted(bool deleted) {
  object_->SetDeletedFlag(deleted);
  if (deleted) {
    document_->NotifyViews(Hint::ActionDeleted, object_);
    document_->SelectObject(document_->GetBackground());
  } else {
    document_->NotifyViews(Hint::ActionAdded, object_);
    document_->SelectObject(object_);
  }
}

}  // namespace pelio
