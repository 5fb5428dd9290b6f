#pragma once
// The scene's actions in display order (the order of the project file and of the action
// numbers in the runtime scene). Deleted actions keep their place.
#include <memory>
#include <string>
#include <vector>

#include "model/Action.h"
#include "model/LiveList.h"

namespace pelio {

class CActionList {
 public:
  explicit CActionList(ISceneHost* host);
  ~CActionList();
  CActionList(const CActionList&) = delete;
  CActionList& operator=(const CActionList&) = delete;

  // The first of 动作01, 动作02, ... that no action has, deleted ones included.
  std::string NextActionName() const;
  // A new action with the next free name, appended and recorded (ActionAdded).
  CAction* AddAction();
  // Appends an action without recording (the project reader).
  CAction* Append(std::unique_ptr<CAction> action);
  // Marks the action deleted and selects the one that takes its place.
  bool DeleteAction(CAction* action);

  int ActionCount() const { return actions_.LiveCount(); }
  CAction* ActionAt(int visibleIndex) const { return actions_.LiveAt(visibleIndex); }
  int IndexOfAction(const CAction* action) const { return actions_.LiveIndexOf(action); }
  int RawActionCount() const { return actions_.RawCount(); }
  CAction* RawActionAt(int index) const { return actions_.RawAt(index); }

 private:
  ISceneHost* host_;
  CLiveList<CAction> actions_;
};

}  // namespace pelio
