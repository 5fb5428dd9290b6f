#include "model/SceneObject.h"

#include "env/StringUtil.h"
#include "model/SceneHost.h"

namespace pelio {

CSceneObject::CSceneObject(ISceneHost* host, ObjectType type) : host_(host), type_(type) {}

void CSceneObject::Reset() {
  name_.clear();
  SetDeletedMark(false);
}

void CSceneObject::NotifyChanged() {
  if (!host_) return;
  if (std::optional<Hint> hint = HintFor(type_, UndoKind::Modified)) host_->NotifyViews(*hint, this);
}

void CSceneObject::SetName(const std::string& name) {
  // A control character would break every file the name is written into; the editors
  // refuse such a name with their own message, and nothing else may set one.
  if (deleted_ || name.empty() || EqualsNoCase(name, name_) || HasControlCharacter(name)) return;
  Record(UndoKind::Modified);
  name_ = name;
  if (type_ == ObjectType::SceneInfo && host_) host_->OnSceneRenamed(name_);
  NotifyChanged();
}

void CSceneObject::CopyCommonFrom(const CSceneObject& other) {
  host_ = other.host_;
  type_ = other.type_;
  name_ = other.name_;
  SetDeletedMark(other.deleted_);
}

void CSceneObject::Record(UndoKind kind) {
  if (host_ && !deleted_) host_->RecordUndo(kind, this);
}

}  // namespace pelio
