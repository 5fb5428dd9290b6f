#pragma once
// Keeps an undo group open for a scope, so that an early return can never leave one
// open. End() closes it sooner (setters close the group before their change hint).
#include "document/PelioSceneDoc.h"
#include "document/UndoManager.h"

namespace pelio {

class CUndoGroup {
 public:
  explicit CUndoGroup(CPelioSceneDoc* document) : manager_(document ? document->GetUndoManager() : nullptr) {
    if (manager_) manager_->BeginGroup();
  }
  ~CUndoGroup() { End(); }
  CUndoGroup(const CUndoGroup&) = delete;
  CUndoGroup& operator=(const CUndoGroup&) = delete;

  void End() {
    if (manager_) manager_->EndGroup();
    manager_ = nullptr;
  }

 private:
  CUndoManager* manager_;
};

}  // namespace pelio
