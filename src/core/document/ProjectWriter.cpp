// Writing a scene project file: the whole text is built from the model on every save.
// Deleted objects are never written and every number counts live objects only.
#include <string>

#include "document/PelioSceneDoc.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/Element.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "res/Strings.h"
#include "xml/XmlDoc.h"

namespace pelio {

namespace {

std::string Numbered(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

}  // namespace

bool CPelioSceneDoc::WriteProject(CXmlDoc& xml) const {
  if (!sceneInfo_ || !library_ || !background_ || !actionList_) return false;
  // The declaration alone holds no element; a text that parses as a whole document here
  // would mean the declaration itself is wrong.
  if (xml.SetDocText(std::string(str::ProjectDeclaration))) return false;
  if (!xml.AddElement("Scene") || !sceneInfo_->WriteXml(xml) || !xml.EnterElement()) return false;
  if (!xml.AddElement("Designer") || !xml.SetAttributeInt("Width", designWidth_) ||
      !xml.SetAttributeInt("Height", designHeight_))
    return false;
  if (!xml.AddElement("ElementsLibrary") || !library_->WriteXml(xml)) return false;
  if (!xml.AddElement("Background") || !background_->WriteXml(xml)) return false;
  if (!xml.AddElement("ActionList") || !actionList_->WriteXml(xml)) return false;
  return true;
}

bool CSceneInfo::WriteXml(CXmlDoc& xml) const {
  return xml.SetAttribute("Name", name_) && xml.SetAttribute("Author", author_) &&
         xml.SetAttribute("Mail", mail_) && xml.SetAttribute("Homepage", homepage_);
}

bool CElementsLibrary::WriteXml(CXmlDoc& xml) const {
  int n = 0;
  for (const auto& e : elements_) {
    if (e->IsDeleted()) continue;
    if (!xml.EnterElement() || !xml.AddElement(Numbered("Element", n++)) || !e->WriteXml(xml) ||
        !xml.LeaveElement())
      return false;
  }
  return true;
}

bool CElement::WriteXml(CXmlDoc& xml) const {
  return xml.SetAttribute("Name", name_) && xml.SetAttribute("FileName", GetFileName());
}

bool CSceneContainer::WriteContainerXml(CXmlDoc& xml) const {
  if (!xml.SetAttribute("Name", name_)) return false;
  if (sound_ && !xml.SetAttribute("Sound", sound_->GetFileName())) return false;
  if (!xml.SetAttributeInt("Type", GetTypeCode()) || !xml.SetAttributeInt("LoopSound", loopSound_ ? 1 : 0))
    return false;
  // Back to front, so that Image0 is the backmost image.
  int n = 0;
  for (auto it = images_.rbegin(); it != images_.rend(); ++it) {
    const CSceneImage& image = **it;
    if (image.IsDeleted()) continue;
    if (!xml.EnterElement() || !xml.AddElement(Numbered("Image", n++)) || !image.WriteXml(xml) ||
        !xml.LeaveElement())
      return false;
  }
  return true;
}

bool CBackground::WriteXml(CXmlDoc& xml) const {
  return WriteContainerXml(xml) && xml.SetAttributeUnsigned("BKColor", bkColor_) &&
         xml.SetAttributeUnsigned("FriendColor", friendColor_) &&
         xml.SetAttributeUnsigned("SelfColor", selfColor_) &&
         xml.SetAttributeUnsigned("MsgColor", msgColor_) &&
         xml.SetAttributeUnsigned("SysLinkColor", sysLinkColor_) &&
         xml.SetAttributeUnsigned("SysMsgColor", sysMsgColor_) &&
         xml.SetAttributeInt("MinWidth", minWidth_) && xml.SetAttributeInt("MinHeight", minHeight_) &&
         xml.SetAttributeBool("PreviewColor", previewColor_);
}

bool CActionList::WriteXml(CXmlDoc& xml) const {
  int n = 0;
  for (const auto& a : actions_) {
    if (a->IsDeleted()) continue;
    if (!xml.EnterElement() || !xml.AddElement(Numbered("Action", n++)) || !a->WriteXml(xml) ||
        !xml.LeaveElement())
      return false;
  }
  return true;
}

bool CAction::WriteXml(CXmlDoc& xml) const {
  return WriteContainerXml(xml) && xml.SetAttributeInt("LoopAnimation", loopAnimation_ ? 1 : 0) &&
         xml.SetAttributeInt("UseBKSound", useBKSound_ ? 1 : 0) &&
         xml.SetAttributeInt("AnimationInterval", animationInterval_);
}

bool CSceneImage::WriteXml(CXmlDoc& xml) const {
  if (!xml.SetAttribute("Name", name_) ||
      !xml.SetAttribute("FileName", element_ ? element_->GetFileName() : "") ||
      !xml.SetAttributeInt("Width", width_) || !xml.SetAttributeInt("Height", height_) ||
      !xml.SetAttributeBool("IsHoriStretch", isHoriStretch_) ||
      !xml.SetAttributeBool("IsVertStretch", isVertStretch_) || !xml.SetAttributeInt("Align", align_))
    return false;
  int m = 0;
  for (const auto& k : keyFrames_) {
    if (k->IsDeleted()) continue;
    if (!xml.EnterElement() || !xml.AddElement(Numbered("Frame", m++)) || !k->WriteXml(xml) ||
        !xml.LeaveElement())
      return false;
  }
  return true;
}

bool CKeyFrame::WriteXml(CXmlDoc& xml) const {
  return xml.SetAttributeInt("Time", time_) && xml.SetAttributeInt("Visible", visible_ ? 1 : 0) &&
         xml.SetAttributeInt("Left", left_) && xml.SetAttributeInt("Top", top_) &&
         xml.SetAttributeInt("Animate", animate_ ? 1 : 0) &&
         xml.SetAttributeInt("HoriStretch", horiStretch_) && xml.SetAttributeInt("VertStretch", vertStretch_);
}

}  // namespace pelio
