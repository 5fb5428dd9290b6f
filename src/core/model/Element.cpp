#include "model/Element.h"

#include "env/Paths.h"
#include "model/ElementsLibrary.h"
#include "model/SceneHost.h"

namespace pelio {

CElement::CElement(ISceneHost* host, CElementsLibrary* library, ObjectType type)
    : CSceneObject(host, type), library_(library) {}

std::string CElement::GetRuntimeId() {
  if (runtimeId_.empty() && host_) runtimeId_ = host_->NextRuntimeId();
  return runtimeId_;
}

void CElement::SetFileName(const std::string& path) {
  if (path == fileName_) return;
  fileText_.clear();
  // The library's index keys are views of this name: forgotten before it changes.
  if (library_ && library_->IsPathIndexed(*this)) library_->ForgetPathIndex();
  fileName_ = path;
}

std::string CElement::GetRuntimeFileName() {
  return GetRuntimeId() + ExtensionOf(fileName_);
}

}  // namespace pelio
