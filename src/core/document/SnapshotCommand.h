#pragma once
// The undo entry of a model object whose change is undone by trading places with a
// snapshot taken just before it: undoing and redoing are the same swap. Entries of an
// addition or a deletion keep no snapshot; the kinds that can be added or deleted say
// what flipping the mark means for them.
#include <memory>
#include <optional>
#include <type_traits>

#include "document/PelioSceneDoc.h"
#include "document/UndoCommand.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "model/ViewHint.h"

namespace pelio {

template <class T>
class CSnapshotCommand : public CUndoCommand {
 public:
  CSnapshotCommand(CPelioSceneDoc* document, UndoKind kind, T* target)
      : CUndoCommand(document, kind, target), object_(target) {
    if (kind == UndoKind::Modified) {
      snapshot_ = MakeBlank(document, *target);
      snapshot_->CopyFrom(*target);
    }
  }

 protected:
  void Exchange() override {
    if (!snapshot_) return;  // only changes keep a snapshot
    object_->SwapWith(*snapshot_);
    AfterExchange();
  }

  // Tells the views the object changed and selects it.
  virtual void AfterExchange() {
    if (std::optional<Hint> hint = HintFor(object_->GetType(), UndoKind::Modified))
      document_->NotifyViews(*hint, object_);
    document_->SelectObject(object_);
  }

  T* object_;

 private:
  // An object of the same class and owner to hold the snapshot.
  static std::unique_ptr<T> MakeBlank(CPelioSceneDoc* document, const T& target) {
    if constexpr (std::is_same_v<T, CKeyFrame>)
      return std::make_unique<T>(document, target.GetImage());
    else if constexpr (std::is_same_v<T, CSceneImage>)
      return std::make_unique<T>(document, target.GetContainer(), target.GetElement());
    else
      return std::make_unique<T>(document);
  }

  std::unique_ptr<T> snapshot_;
};

}  // namespace pelio
