// Reading a scene project file into a new model. The document's loading flag is set
// throughout, so nothing here records undo entries or broadcasts hints; fields are
// assigned directly. A missing required element or a "No" to a question about a bad
// library entry makes the whole read fail; the caller then discards what was built.
#include <string>

#include "document/PelioSceneDoc.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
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

void Complain(CPelioSceneDoc* doc, std::string_view text) {
  if (doc && doc->GetUserPrompt())
    doc->GetUserPrompt()->ShowMessage(std::string(text), MsgIcon::Exclamation, MsgButtons::Ok);
}

// Yes skips the bad entry; No (also the answer when nobody can be asked) fails the read.
bool AskToGoOn(CPelioSceneDoc* doc, const std::string& text) {
  if (!doc || !doc->GetUserPrompt()) return false;
  return doc->GetUserPrompt()->ShowMessage(text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// Non-zero integers are true, as the flags were stored as numbers.
bool ReadFlag(const CXmlDoc& xml, std::string_view name) {
  return xml.GetAttributeInt(name, 0) != 0;
}

}  // namespace

bool CPelioSceneDoc::ReadProject(CXmlDoc& xml) {
  if (!sceneInfo_ || !library_ || !background_ || !actionList_) return false;
  xml.ResetCursor();
  if (!xml.FindElement("Scene")) {
    Complain(this, str::ReadNoScene);
    return false;
  }
  if (!sceneInfo_->ReadXml(xml)) return false;
  xml.EnterElement();

  if (!xml.FindElement("Designer")) {
    Complain(this, str::ReadNoDesigner);
    return false;
  }
  AssignDesignSize(xml.GetAttributeInt("Width", 0), xml.GetAttributeInt("Height", 0));

  if (!xml.FindElement("ElementsLibrary")) {
    Complain(this, str::ReadNoLibrary);
    return false;
  }
  if (!library_->ReadXml(xml)) return false;

  if (!xml.FindElement("Background")) {
    Complain(this, str::ReadNoBackground);
    return false;
  }
  if (!background_->ReadXml(xml)) return false;

  if (!xml.FindElement("ActionList")) {
    Complain(this, str::ReadNoActionList);
    return false;
  }
  return actionList_->ReadXml(xml);
}

bool CSceneInfo::ReadXml(CXmlDoc& xml) {
  std::string name = TrimBlanks(xml.GetAttributeString("Name", "Scene"));
  if (!name.empty()) name_ = name;
  author_ = xml.GetAttribute("Author");
  homepage_ = xml.GetAttribute("Homepage");
  mail_ = xml.GetAttribute("Mail");
  return true;
}

bool CElementsLibrary::ReadXml(CXmlDoc& xml) {
  xml.EnterElement();
  for (int n = 0; xml.FindElement(Numbered("Element", n)); ++n) {
    std::string path = xml.GetAttribute("FileName");
    if (path.empty()) {
      if (AskToGoOn(document_, std::string(str::ReadEmptyElementFile))) continue;
      return false;
    }
    if (!PathExists(path)) {
      if (AskToGoOn(document_, FillIn(str::ReadMissingElementFile, path))) continue;
      return false;
    }
    CElement* element = Import(path);
    if (!element) {
      if (AskToGoOn(document_, std::string(str::ReadBadElementFile))) continue;
      return false;
    }
    if (!element->ReadXml(xml)) Remove(element);
  }
  return xml.LeaveElement();
}

bool CElement::ReadXml(CXmlDoc& xml) {
  std::string name = xml.GetAttribute("Name");
  if (name.empty()) return true;  // keeps the file title it got when loaded
  name = TrimBlanks(name);
  name_ = name.empty() ? GetRuntimeId() : name;
  return true;
}

bool CSceneContainer::ReadContainerXml(CXmlDoc& xml) {
  std::string name = TrimBlanks(xml.GetAttribute("Name"));
  if (!name.empty()) name_ = name;
  sound_ = nullptr;
  std::string soundPath = xml.GetAttribute("Sound");
  CElementsLibrary* library = document_ ? document_->GetElementsLibrary() : nullptr;
  if (!soundPath.empty() && library) {
    CElement* e = library->FindByFileName(soundPath);
    if (e && e->IsSound()) sound_ = static_cast<CSoundElement*>(e);
  }
  xml.GetAttributeInt("Type", GetTypeCode());  // the class decides the type
  loopSound_ = ReadFlag(xml, "LoopSound");

  xml.EnterElement();
  for (int n = 0; xml.FindElement(Numbered("Image", n)); ++n) {
    std::string path = xml.GetAttribute("FileName");
    if (path.empty() || !library) continue;
    CElement* e = library->FindByFileName(path);
    if (!e || !e->IsImage()) continue;
    // Each image goes to the front, so reading Image0 (the back) first restores the order.
    CSceneImage* image = AddImage(static_cast<CImageElement*>(e));
    if (image && !image->ReadXml(xml)) EraseImage(image);
  }
  xml.LeaveElement();
  return true;
}

bool CBackground::ReadXml(CXmlDoc& xml) {
  if (!ReadContainerXml(xml)) return false;
  bkColor_ = static_cast<uint32_t>(xml.GetAttributeLong("BKColor", 0));
  friendColor_ = static_cast<uint32_t>(xml.GetAttributeLong("FriendColor", 0));
  msgColor_ = static_cast<uint32_t>(xml.GetAttributeLong("MsgColor", 0));
  selfColor_ = static_cast<uint32_t>(xml.GetAttributeLong("SelfColor", 0));
  sysLinkColor_ = static_cast<uint32_t>(xml.GetAttributeLong("SysLinkColor", 0));
  sysMsgColor_ = static_cast<uint32_t>(xml.GetAttributeLong("SysMsgColor", 0));
  minWidth_ = xml.GetAttributeInt("MinWidth", kDefaultMinWidth);
  minHeight_ = xml.GetAttributeInt("MinHeight", kDefaultMinHeight);
  previewColor_ = xml.GetAttributeBool("PreviewColor", false);
  name_ = std::string(str::BackgroundName);
  type_ = ObjectType::Background;
  return true;
}

bool CActionList::ReadXml(CXmlDoc& xml) {
  xml.EnterElement();
  for (int n = 0; xml.FindElement(Numbered("Action", n)); ++n) {
    CAction* action = Append(std::make_unique<CAction>(document_));
    action->AssignName(std::string());
    if (!action->ReadXml(xml)) EraseAction(action);
  }
  return xml.LeaveElement();
}

bool CAction::ReadXml(CXmlDoc& xml) {
  if (!ReadContainerXml(xml)) return false;
  if (name_.empty() && document_ && document_->GetActionList())
    name_ = document_->GetActionList()->NextActionName();
  useBKSound_ = ReadFlag(xml, "UseBKSound");
  loopAnimation_ = ReadFlag(xml, "LoopAnimation");
  // A stored interval below the editor's minimum is taken as it stands.
  animationInterval_ = xml.GetAttributeInt("AnimationInterval", kDefaultAnimationInterval);
  type_ = ObjectType::Action;
  return true;
}

bool CSceneImage::ReadXml(CXmlDoc& xml) {
  std::string name = TrimBlanks(xml.GetAttribute("Name"));
  if (!name.empty()) name_ = name;
  AssignSize(xml.GetAttributeInt("Width", 1), xml.GetAttributeInt("Height", 1));
  isHoriStretch_ = xml.GetAttributeBool("IsHoriStretch", false);
  isVertStretch_ = xml.GetAttributeBool("IsVertStretch", false);
  align_ = xml.GetAttributeInt("Align", 1);

  xml.EnterElement();
  for (int m = 0; xml.FindElement(Numbered("Frame", m)); ++m) {
    int t = xml.GetAttributeInt("Time", -1);
    if (t == -1) continue;
    CKeyFrame* frame = nullptr;
    if (t == 0)
      frame = FindKeyFrame(0);
    else
      frame = AddKeyFrame(t);  // refused outside 1..599 and for a time already taken
    if (frame) frame->ReadXml(xml);
  }
  xml.LeaveElement();
  if (CKeyFrame* first = FindKeyFrame(0)) currentState_.CopyFrom(*first);
  return true;
}

void CKeyFrame::ReadXml(CXmlDoc& xml) {
  visible_ = xml.GetAttributeInt("Visible", 0) != 0;
  left_ = xml.GetAttributeInt("Left", 0);
  top_ = xml.GetAttributeInt("Top", 0);
  animate_ = xml.GetAttributeInt("Animate", 0) != 0;
  horiStretch_ = xml.GetAttributeInt("HoriStretch", 0);
  // The vertical anchor defaults to the bottom, unlike the horizontal one.
  vertStretch_ = xml.GetAttributeInt("VertStretch", 1);
}

}  // namespace pelio

namespace pelio {

void CSceneContainer::EraseImage(CSceneImage* image) {
  int index = RawIndexOf(image);
  if (index < 0) return;
  DropFromSelection(image);
  images_.erase(images_.begin() + index);
}

void CActionList::EraseAction(CAction* action) {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    if (it->get() != action) continue;
    actions_.erase(it);
    return;
  }
}

}  // namespace pelio
