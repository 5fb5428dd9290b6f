/*
 * Holds the scene's name and descriptive texts, and sends author, mail and homepage edits through
 * one shared setter that handles undo and change notification.
 */
#include "model/SceneInfo.h"

#include "env/StringUtil.h"
#include "res/Strings.h"

namespace pelio {

CSceneInfo::CSceneInfo(ISceneHost* host) : CSceneObject(host, ObjectType::SceneInfo) {
  name_ = std::string(str::SceneDefaultName);
}

void CSceneInfo::Reset() {
  CSceneObject::Reset();
  name_ = std::string(str::SceneDefaultName);
  // Assigned directly rather than through the setters, so restoring these defaults records no undo
  // step.
  state_ = SceneInfoState{};
}

void CSceneInfo::CopyFrom(const CSceneInfo& other) {
  CopyCommonFrom(other);
  state_ = other.state_;
}

void CSceneInfo::SwapWith(CSceneInfo& snapshot) {
  CSceneInfo temp(host_);
  ExchangeCopies(*this, snapshot, temp);
}

void CSceneInfo::SetText(std::string& field, const std::string& text) {
  if (EqualsNoCase(field, text)) return;
  // Must precede the assignment, because the history has to capture the old text.
  Record(UndoKind::Modified);
  field = text;
  NotifyChanged();
}

void CSceneInfo::SetAuthor(const std::string& text) {
  SetText(state_.author, text);
}
void CSceneInfo::SetMail(const std::string& text) {
  SetText(state_.mail, text);
}
void CSceneInfo::SetHomepage(const std::string& text) {
  SetText(state_.homepage, text);
}

}  // namespace pelio
