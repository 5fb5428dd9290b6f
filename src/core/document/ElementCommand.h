#pragma once
// Undo entry of a library element: added or deleted (the mark flipped).
#include <memory>
#include <string>

#include "document/UndoCommand.h"

namespace pelio {

class CElement;

class CElementCommand : public CUndoCommand {
 public:
  CElementCommand(CPelioSceneDoc* document, UndoKind kind, CElement* target);
  ~CElementCommand() override;

 private:
  void SetDeleted(bool deleted) override;
  void Exchange() override;

  CElement* element_;
  // A rename (the only other change an element can record) keeps the other name.
  std::string otherName_;
};

}  // namespace pelio
