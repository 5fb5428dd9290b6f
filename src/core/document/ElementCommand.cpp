/*
 * Carries out the undo and redo of an element's addition, deletion or rename. The first two flip
 * the deleted mark and keep the library's playback and selection in step with it, while a rename
 * trades names with the element.
 */
#include "document/ElementCommand.h"

#include "document/PelioSceneDoc.h"
#include "model/Element.h"
#include "model/ElementsLibrary.h"
#include "model/ViewHint.h"

namespace pelio {

CElementCommand::CElementCommand(CPelioSceneDoc* document, UndoKind kind, CElement* target)
    : CUndoCommand(document, kind, target), element_(target) {
  if (kind == UndoKind::Modified) otherName_ = target->GetName();
}

CElementCommand::~CElementCommand() = default;

void CElementCommand::SetDeleted(bool deleted) {
  CElementsLibrary* library = element_->GetLibrary();
  element_->SetDeletedFlag(deleted);
  if (deleted) {
    // Only this element's own playback is stopped; another one keeps playing.
    if (library && library->GetPlayingElement() == element_) library->Stop();
    document_->NotifyViews(Hint::ElementDeleted, element_);
    if (library) library->Select(nullptr);
  } else {
    document_->NotifyViews(Hint::ElementAdded, element_);
    if (library) library->Select(element_);
  }
}

void CElementCommand::Exchange() {
  if (kind_ != UndoKind::Modified) return;
  std::string current = element_->GetName();
  element_->AssignName(otherName_);
  // After a rename from A to B the entry holds A; one exchange restores A and keeps B for the
  // next.
  otherName_ = current;
}

}  // namespace pelio
