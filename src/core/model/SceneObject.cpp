#include "model/SceneObject.h"

#include "document/PelioSceneDoc.h"
#include "document/UndoManager.h"
#include "document/ViewHint.h"
#include "env/StringUtil.h"

namespace pelio {

CSceneObject::CSceneObject(CPelioSceneDoc* document, ObjectType type) : document_(document), type_(type) {}

void CSceneObject::Reset() {
  name_.clear();
  deleted_ = false;
}

void CSceneObject::NotifyChanged() {
  if (!document_) return;
  Hint hint;
  switch (type_) {
    case ObjectType::SceneInfo:
      hint = Hint::SceneInfoChanged;
      break;
    case ObjectType::Action:
      hint = Hint::ActionChanged;
      break;
    case ObjectType::Background:
      hint = Hint::BackgroundChanged;
      break;
    case ObjectType::SceneImage:
      hint = Hint::ImageChanged;
      break;
    default:
      return;
  }
  document_->NotifyViews(hint, this);
}

void CSceneObject::SetName(const std::string& name) {
  if (name.empty() || EqualsNoCase(name, name_)) return;
  Record(UndoKind::Modified);
  name_ = name;
  if (type_ == ObjectType::SceneInfo && document_ && document_->IsUntitled()) document_->SetTitle(name_);
  NotifyChanged();
}

void CSceneObject::CopyCommonFrom(const CSceneObject& other) {
  document_ = other.document_;
  type_ = other.type_;
  name_ = other.name_;
  deleted_ = other.deleted_;
}

bool CSceneObject::IsLoading() const {
  return document_ && document_->IsLoading();
}

void CSceneObject::Record(UndoKind kind) {
  if (document_) document_->RecordUndo(kind, this);
}

}  // namespace pelio
