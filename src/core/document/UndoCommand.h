#pragma once
// One recorded change of the undo history. Entries with the same group number form one
// undo step.
#include "model/UndoKind.h"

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

  // An entry that recorded an addition or a deletion flips the object's deleted flag;
  // every other entry exchanges the object with what it holds, so undoing and redoing it
  // are the same step.
  void Undo() { Apply(true); }
  void Redo() { Apply(false); }

  UndoKind GetKind() const { return kind_; }
  int GetGroup() const { return group_; }
  void SetGroup(int group) { group_ = group; }
  // The document's modified flag as it was before this entry was last applied.
  bool GetModifiedFlag() const { return modified_; }
  void SetModifiedFlag(bool modified) { modified_ = modified; }
  CSceneObject* GetTarget() const { return target_; }

 protected:
  virtual void SetDeleted(bool deleted) { (void)deleted; }
  virtual void Exchange() {}

  CPelioSceneDoc* document_;
  UndoKind kind_;
  int group_ = 0;
  bool modified_ = false;
  CSceneObject* target_;

 private:
  void Apply(bool undo) {
    if (kind_ == UndoKind::Added)
      SetDeleted(undo);
    else if (kind_ == UndoKind::Deleted)
      SetDeleted(!undo);
    else
      Exchange();
  }
};

}  // namespace pelio
