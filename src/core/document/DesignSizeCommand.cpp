#include "document/DesignSizeCommand.h"

#include "document/PelioSceneDoc.h"
#include "model/ViewHint.h"

namespace pelio {

CDesignSizeCommand::CDesignSizeCommand(CPelioSceneDoc* document, int width, int height)
    : CUndoCommand(document, UndoKind::None, nullptr), width_(width), height_(height) {}

void CDesignSizeCommand::Exchange() {
  int width = document_->GetDesignWidth();
  int height = document_->GetDesignHeight();
  document_->AssignDesignSize(width_, height_);
  width_ = width;
  height_ = height;
  document_->NotifyViews(Hint::DesignSizeChanged, nullptr);
}

}  // namespace pelio
