#include "model/Element.h"

#include "document/PelioSceneDoc.h"
#include "env/Paths.h"

namespace pelio {

CElement::CElement(CPelioSceneDoc* document, CElementsLibrary* library, ObjectType type)
    : CSceneObject(document, type), library_(library) {}

std::string CElement::GetRuntimeId() {
  if (runtimeId_.empty() && document_) runtimeId_ = document_->NextRuntimeId();
  return runtimeId_;
}

std::string CElement::GetRuntimeFileName() {
  return GetRuntimeId() + ExtensionOf(fileName_);
}

}  // namespace pelio
