/*
 * Owns the actions and hands out plain pointers to them. Deleting only sets a flag, so visible
 * indexes count live actions while raw ones count all. AddAction names and records a new action,
 * whereas Append takes one as it is.
 */
#include "model/ActionList.h"

#include <algorithm>
#include <climits>

#include "env/StringUtil.h"
#include "model/SceneHost.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"

namespace pelio {

CActionList::CActionList(ISceneHost* host) : host_(host) {}

CActionList::~CActionList() = default;

std::string CActionList::NextActionName() const {
  const std::string format(str::ActionNameFormat);
  // Gaps are filled: with numbers 1 and 3 taken, the result is 2. Names differing only in case
  // count as equal.
  for (int n = 1; n < INT_MAX; ++n) {
    // The table text carries a printf number.
    std::string name = Format(format.c_str(), n);
    bool taken = std::any_of(actions_.begin(), actions_.end(), [&name](const std::unique_ptr<CAction>& a) {
      return EqualsNoCase(a->GetName(), name);
    });
    if (!taken) return name;
  }
  return Format(format.c_str(), INT_MAX);
}

CAction* CActionList::AddAction() {
  auto action = std::make_unique<CAction>(host_);
  action->AssignName(NextActionName());
  CAction* raw = actions_.PushBack(std::move(action));
  if (host_) host_->RecordUndo(UndoKind::Added, raw);
  return raw;
}

CAction* CActionList::Append(std::unique_ptr<CAction> action) {
  if (!action) return nullptr;
  return actions_.PushBack(std::move(action));
}

bool CActionList::DeleteAction(CAction* action) {
  if (!action || action->IsDeleted()) return false;
  // Must be read before the flag is set, because a deleted action has no visible index.
  int visible = IndexOfAction(action);
  if (visible < 0) return false;
  action->SetDeletedFlag(true);
  if (host_) {
    host_->SelectObject(host_->GetSceneInfo());
    host_->RecordUndo(UndoKind::Deleted, action);
    // The following action has moved into the freed index: deleting index 1 selects what was at 2.
    // After the last one the scene info is selected.
    CAction* next = ActionAt(visible);
    host_->SelectObject(next ? static_cast<CSceneObject*>(next) : host_->GetSceneInfo());
  }
  return true;
}

}  // namespace pelio
