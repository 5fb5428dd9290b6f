/*
 * Keeps the undo history as one list with a position in it: entries below the position are done,
 * those from it on are undone and wait for a redo. Record picks the entry class for an object's
 * type, and Append numbers the entry and notes the document's modified flag in it. Undo and Redo
 * move the position over a whole run of equal group numbers. The entries point at their objects
 * without owning them.
 */
#include "document/UndoManager.h"

#include "document/ActionCommand.h"
#include "document/ElementCommand.h"
#include "document/KeyFrameCommand.h"
#include "document/PelioSceneDoc.h"
#include "document/SceneImageCommand.h"
#include "document/SnapshotCommand.h"
#include "model/Action.h"
#include "model/Background.h"
#include "model/Element.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/ViewHint.h"

namespace pelio {

CUndoManager::CUndoManager(CPelioSceneDoc* document) : document_(document) {}

CUndoManager::~CUndoManager() = default;

// Must run before the change itself: a Modified entry copies the object's state in its
// constructor, so a later call would keep the new values as the old ones.
void CUndoManager::Record(UndoKind kind, CSceneObject* object) {
  if (!object || (document_ && document_->IsLoading())) return;
  std::unique_ptr<CUndoCommand> command;
  switch (object->GetType()) {
    case ObjectType::SceneInfo:
      command =
          std::make_unique<CSnapshotCommand<CSceneInfo>>(document_, kind, static_cast<CSceneInfo*>(object));
      break;
    case ObjectType::Action:
      command = std::make_unique<CActionCommand>(document_, kind, static_cast<CAction*>(object));
      break;
    case ObjectType::Background:
      command =
          std::make_unique<CSnapshotCommand<CBackground>>(document_, kind, static_cast<CBackground*>(object));
      break;
    case ObjectType::SceneImage:
      command = std::make_unique<CSceneImageCommand>(document_, kind, static_cast<CSceneImage*>(object));
      break;
    case ObjectType::KeyFrame:
      command = std::make_unique<CKeyFrameCommand>(document_, kind, static_cast<CKeyFrame*>(object));
      break;
    case ObjectType::ImageElement:
    case ObjectType::SoundElement:
      command = std::make_unique<CElementCommand>(document_, kind, static_cast<CElement*>(object));
      break;
    default:
      return;
  }
  Append(std::move(command));

  if (kind != UndoKind::Added && kind != UndoKind::Deleted) return;
  if (std::optional<Hint> hint = HintFor(object->GetType(), kind); hint && document_)
    document_->NotifyViews(*hint, object);
}

void CUndoManager::AddCommand(std::unique_ptr<CUndoCommand> command) {
  if (!command || (document_ && document_->IsLoading())) return;
  Append(std::move(command));
}

void CUndoManager::Append(std::unique_ptr<CUndoCommand> command) {
  if (document_) {
    // The flag from before the change goes into the entry: a clean document stores false, so
    // undoing the entry makes it clean again.
    command->SetModifiedFlag(document_->IsModified());
    document_->SetModifiedFlag(true);
  }
  // A new change drops the undone entries: with 5 entries and position 3, entries 3 and 4 go and
  // the new one becomes entry 3.
  entries_.erase(entries_.begin() + position_, entries_.end());
  command->SetGroup(nextGroup_);
  // Outside a group the number is used up at once, making the entry a step of its own; inside one
  // it stays until the outermost EndGroup.
  if (depth_ == 0) ++nextGroup_;
  entries_.push_back(std::move(command));
  position_ = GetEntryCount();
}

void CUndoManager::BeginGroup() {
  ++depth_;
}

void CUndoManager::EndGroup() {
  if (depth_ > 0) --depth_;
  if (depth_ == 0) ++nextGroup_;
}

void CUndoManager::Undo() {
  if (entries_.empty() || position_ == 0) return;
  int group = entries_[static_cast<size_t>(position_ - 1)]->GetGroup();
  while (position_ > 0 && entries_[static_cast<size_t>(position_ - 1)]->GetGroup() == group) {
    CUndoCommand& command = *entries_[static_cast<size_t>(position_ - 1)];
    command.Undo();
    if (document_) {
      // The flags trade places so that Redo can return to the state left here: entry false and
      // document true become entry true and document false.
      bool previous = document_->IsModified();
      document_->SetModifiedFlag(command.GetModifiedFlag());
      command.SetModifiedFlag(previous);
    }
    --position_;
  }
}

void CUndoManager::Redo() {
  if (entries_.empty() || position_ == GetEntryCount()) return;
  int group = entries_[static_cast<size_t>(position_)]->GetGroup();
  while (position_ < GetEntryCount() && entries_[static_cast<size_t>(position_)]->GetGroup() == group) {
    CUndoCommand& command = *entries_[static_cast<size_t>(position_)];
    command.Redo();
    if (document_) {
      bool previous = document_->IsModified();
      document_->SetModifiedFlag(command.GetModifiedFlag());
      command.SetModifiedFlag(previous);
    }
    ++position_;
  }
}

bool CUndoManager::CanUndo() const {
  return !entries_.empty() && position_ > 0;
}

bool CUndoManager::CanRedo() const {
  return !entries_.empty() && position_ < GetEntryCount();
}

// After a save, a step in either direction leaves the saved state, so the entries must all set
// true. The swap in Undo then stores the saved false, and redoing that entry brings the clean
// state back.
void CUndoManager::MarkAllModified() {
  for (auto& command : entries_) command->SetModifiedFlag(true);
}

const CUndoCommand* CUndoManager::GetEntry(int index) const {
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

// Counts the first entry and each change of group number after it: groups 1, 1, 2 give 2 steps.
// Testing i == from first keeps index -1 from being read.
int CUndoManager::CountSteps(int from, int to) const {
  int steps = 0;
  for (int i = from; i < to; ++i)
    if (i == from ||
        entries_[static_cast<size_t>(i)]->GetGroup() != entries_[static_cast<size_t>(i - 1)]->GetGroup())
      ++steps;
  return steps;
}

int CUndoManager::UndoStepCount() const {
  return CountSteps(0, position_);
}

int CUndoManager::RedoStepCount() const {
  return CountSteps(position_, GetEntryCount());
}

}  // namespace pelio
