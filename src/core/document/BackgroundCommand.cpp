/*
 * Copies the background when a Modified entry is made and swaps that copy with the live one on
 * each exchange, so the same step serves undo and redo.
 */
#include "document/BackgroundCommand.h"

#include "document/PelioSceneDoc.h"
#include "model/Background.h"
#include "model/ViewHint.h"

namespace pelio {

CBackgroundCommand::CBackgroundCommand(CPelioSceneDoc* document, UndoKind kind, CBackground* target)
    : CUndoCommand(document, kind, target), background_(target) {
  if (kind == UndoKind::Modified) {
    snapshot_ = std::make_unique<CBackground>(document);
    snapshot_->CopyFrom(*target);
  }
}

CBackgroundCommand::~CBackgroundCommand() = default;

void CBackgroundCommand::Exchange() {
  // Entries of other kinds hold no snapshot and change nothing.
  if (!snapshot_) return;
  background_->SwapWith(*snapshot_);
  document_->NotifyViews(Hint::BackgroundChanged, background_);
  document_->SelectObject(background_);
}

}  // namespace pelio
