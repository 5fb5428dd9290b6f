#include "model/SceneInfo.h"

#include "document/UndoCommand.h"
#include "env/StringUtil.h"
#include "res/Strings.h"

namespace pelio {

CSceneInfo::CSceneInfo(CPelioSceneDoc* document) : CSceneObject(document, ObjectType::SceneInfo) {
  name_ = std::string(str::SceneDefaultName);
}

void CSceneInfo::Reset() {
  CSceneObject::Reset();
  name_ = std::string(str::SceneDefaultName);
  author_.clear();
  mail_.clear();
  homepage_.clear();
}

void CSceneInfo::CopyFrom(const CSceneInfo& other) {
  CopyCommonFrom(other);
  author_ = other.author_;
  mail_ = other.mail_;
  homepage_ = other.homepage_;
}

void CSceneInfo::SwapWith(CSceneInfo& snapshot) {
  CSceneInfo temp(document_);
  ExchangeCopies(*this, snapshot, temp);
}

void CSceneInfo::SetText(std::string& field, const std::string& text) {
  if (EqualsNoCase(field, text)) return;
  Record(UndoKind::Modified);
  field = text;
  NotifyChanged();
}

void CSceneInfo::SetAuthor(const std::string& text) {
  SetText(author_, text);
}
void CSceneInfo::SetMail(const std::string& text) {
  SetText(mail_, text);
}
void CSceneInfo::SetHomepage(const std::string& text) {
  SetText(homepage_, text);
}

}  // namespace pelio
