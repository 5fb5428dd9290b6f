#pragma once
// One recorded change of the undo history. Entries with the same group number form one
// undo step.
#include "document/UndoKind.h"

namespace pelio {

class CPelioSceneDoc;
class CSceneObject;

class CUndoCommand {
 public:
  CUndoCommand(CPelioSceneDoc* document, UndoKind kind, CSceneObject* target)
      : document_(document), kind_(kind), target_(target) {}
  virtual ~CUndoCommand() = default;
  CUndoCommand(const CUndoCommand&) = delete;
  CUndoCommand& operator=(const CUndoCommand&) = delete;

  virtual void Undo() {}
  virtual void Redo() {}

  UndoKind GetKind() const { return kind_; }
  int GetGroup() const { return group_; }
  void SetGroup(int group) { group_ = group; }
  // The document's modified flag as it was before this entry was last applied.
  bool GetModifiedFlag() const { return modified_; }
  void SetModifiedFlag(bool modified) { modified_ = modified; }
  CSceneObject* GetTarget() const { return target_; }

 protected:
  CPelioSceneDoc* document_;
  UndoKind kind_;
  int group_ = 0;
  bool modified_ = false;
  CSceneObject* target_;
};

}  // namespace pelio
