#pragma once
// The undo history of one open project: entries in recording order, a position between
// the done and the undone ones, and group numbers that join entries into steps.
#include <memory>
#include <vector>

#include "document/UndoCommand.h"

namespace pelio {

class CPelioSceneDoc;
class CSceneObject;

class CUndoManager {
 public:
  explicit CUndoManager(CPelioSceneDoc* document);
  ~CUndoManager();
  CUndoManager(const CUndoManager&) = delete;
  CUndoManager& operator=(const CUndoManager&) = delete;

  // Records a change of object just before it is made (nothing while loading).
  void Record(UndoKind kind, CSceneObject* object);
  // Records a ready-made entry (the design-size entry).
  void AddCommand(std::unique_ptr<CUndoCommand> command);

  void BeginGroup();
  void EndGroup();
  int GetGroupDepth() const { return depth_; }

  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // After a save: undoing or redoing away from here marks the document modified.
  void MarkAllModified();

  int GetPosition() const { return position_; }
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  const CUndoCommand* GetEntry(int index) const;
  // Steps (runs of equal group numbers) before and after the position.
  int UndoStepCount() const;
  int RedoStepCount() const;

 private:
  // The end of every recording: the modified flags, the redo history dropped, the group
  // number, the entry appended.
  void Append(std::unique_ptr<CUndoCommand> command);
  int CountSteps(int from, int to) const;

  CPelioSceneDoc* document_;
  int position_ = 0;
  std::vector<std::unique_ptr<CUndoCommand>> entries_;
  int nextGroup_ = 1;
  int depth_ = 0;
};

}  // namespace pelio
