#pragma once
// Keeps an undo group open for a scope, so that an early return can never leave one
// open. End() closes it sooner (setters close the group before their change hint).
#include "model/SceneHost.h"

namespace pelio {

class CUndoGroup {
 public:
  explicit CUndoGroup(ISceneHost* host) : host_(host) {
    if (host_) host_->BeginUndoGroup();
  }
  ~CUndoGroup() { End(); }
  CUndoGroup(const CUndoGroup&) = delete;
  CUndoGroup& operator=(const CUndoGroup&) = delete;

  void End() {
    if (host_) host_->EndUndoGroup();
    host_ = nullptr;
  }

 private:
  ISceneHost* host_;
};

}  // namespace pelio
