#include "document/ProjectReader.h"

#include <memory>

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

// Non-zero integers are true, as the flags were stored as numbers.
bool ReadFlag(const CXmlDoc& xml, std::string_view name) {
  return xml.GetAttributeInt(name, 0) != 0;
}

}  // namespace

bool CProjectReader::Require(CXmlDoc& xml, std::string_view name, std::string_view text) {
  if (xml.FindElement(name)) return true;
  if (IUserPrompt* prompt = doc_.GetUserPrompt())
    prompt->ShowMessage(std::string(text), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

bool CProjectReader::AskToGoOn(const std::string& text) {
  IUserPrompt* prompt = doc_.GetUserPrompt();
  if (!prompt) return false;
  return prompt->ShowMessage(text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool CProjectReader::Read(CXmlDoc& xml) {
  CSceneInfo* info = doc_.GetSceneInfo();
  CElementsLibrary* library = doc_.GetElementsLibrary();
  CBackground* background = doc_.GetBackground();
  CActionList* actions = doc_.GetActionList();
  if (!info || !library || !background || !actions) return false;
  xml.ResetCursor();
  if (!Require(xml, "Scene", str::ReadNoScene)) return false;
  ReadSceneInfo(xml, *info);
  xml.EnterElement();

  if (!Require(xml, "Designer", str::ReadNoDesigner)) return false;
  doc_.AssignDesignSize(xml.GetAttributeInt("Width", 0), xml.GetAttributeInt("Height", 0));

  if (!Require(xml, "ElementsLibrary", str::ReadNoLibrary) || !ReadLibrary(xml, *library)) return false;

  if (!Require(xml, "Background", str::ReadNoBackground)) return false;
  ReadBackground(xml, *background);

  if (!Require(xml, "ActionList", str::ReadNoActionList)) return false;
  return ReadActionList(xml, *actions);
}

void CProjectReader::ReadSceneInfo(CXmlDoc& xml, CSceneInfo& info) {
  std::string name = TrimBlanks(xml.GetAttributeString("Name", "Scene"));
  if (!name.empty()) info.AssignName(name);
  SceneInfoState state;
  state.author = xml.GetAttribute("Author");
  state.homepage = xml.GetAttribute("Homepage");
  state.mail = xml.GetAttribute("Mail");
  info.AssignSceneInfoState(state);
}

bool CProjectReader::ReadLibrary(CXmlDoc& xml, CElementsLibrary& library) {
  xml.EnterElement();
  for (int n = 0; xml.FindElement(Numbered("Element", n)); ++n) {
    std::string path = xml.GetAttribute("FileName");
    if (path.empty()) {
      if (AskToGoOn(std::string(str::ReadEmptyElementFile))) continue;
      return false;
    }
    if (!PathExists(path)) {
      if (AskToGoOn(FillIn(str::ReadMissingElementFile, path))) continue;
      return false;
    }
    CElement* element = library.Import(path, CElementsLibrary::PictureRule::AnyDecodable);
    if (!element) {
      if (AskToGoOn(std::string(str::ReadBadElementFile))) continue;
      return false;
    }
    ReadElement(xml, *element);
  }
  return xml.LeaveElement();
}

void CProjectReader::ReadElement(CXmlDoc& xml, CElement& element) {
  std::string name = xml.GetAttribute("Name");
  if (name.empty()) return;  // keeps the file title it got when loaded
  name = TrimBlanks(name);
  element.AssignName(name.empty() ? element.GetRuntimeId() : name);
}

void CProjectReader::ReadContainer(CXmlDoc& xml, CSceneContainer& container) {
  std::string name = TrimBlanks(xml.GetAttribute("Name"));
  if (!name.empty()) container.AssignName(name);
  container.AssignSound(nullptr);
  std::string soundPath = xml.GetAttribute("Sound");
  CElementsLibrary* library = doc_.GetElementsLibrary();
  if (!soundPath.empty() && library) {
    CElement* e = library->FindByFileName(soundPath);
    if (e && e->IsSound()) container.AssignSound(static_cast<CSoundElement*>(e));
  }
  // The stored Type is not read: the class decides the type.
  container.AssignLoopSound(ReadFlag(xml, "LoopSound"));

  xml.EnterElement();
  for (int n = 0; xml.FindElement(Numbered("Image", n)); ++n) {
    std::string path = xml.GetAttribute("FileName");
    if (path.empty() || !library) continue;
    CElement* e = library->FindByFileName(path);
    if (!e || !e->IsImage()) continue;
    // Each image goes to the front, so reading Image0 (the back) first restores the order.
    if (CSceneImage* image = container.AddImage(static_cast<CImageElement*>(e))) ReadImage(xml, *image);
  }
  xml.LeaveElement();
}

void CProjectReader::ReadBackground(CXmlDoc& xml, CBackground& background) {
  ReadContainer(xml, background);
  BackgroundState state;
  state.bkColor = static_cast<uint32_t>(xml.GetAttributeLong("BKColor", 0));
  state.friendColor = static_cast<uint32_t>(xml.GetAttributeLong("FriendColor", 0));
  state.msgColor = static_cast<uint32_t>(xml.GetAttributeLong("MsgColor", 0));
  state.selfColor = static_cast<uint32_t>(xml.GetAttributeLong("SelfColor", 0));
  state.sysLinkColor = static_cast<uint32_t>(xml.GetAttributeLong("SysLinkColor", 0));
  state.sysMsgColor = static_cast<uint32_t>(xml.GetAttributeLong("SysMsgColor", 0));
  state.minWidth = xml.GetAttributeInt("MinWidth", BackgroundState::kDefaultMinWidth);
  state.minHeight = xml.GetAttributeInt("MinHeight", BackgroundState::kDefaultMinHeight);
  state.previewColor = xml.GetAttributeBool("PreviewColor", false);
  background.AssignBackgroundState(state);
  // The background always carries the program's own name.
  background.AssignName(std::string(str::BackgroundName));
}

bool CProjectReader::ReadActionList(CXmlDoc& xml, CActionList& list) {
  xml.EnterElement();
  for (int n = 0; xml.FindElement(Numbered("Action", n)); ++n) {
    CAction* action = list.Append(std::make_unique<CAction>(&doc_));
    action->AssignName(std::string());
    ReadAction(xml, *action);
  }
  return xml.LeaveElement();
}

void CProjectReader::ReadAction(CXmlDoc& xml, CAction& action) {
  ReadContainer(xml, action);
  if (action.GetName().empty() && doc_.GetActionList())
    action.AssignName(doc_.GetActionList()->NextActionName());
  action.AssignUseBKSound(ReadFlag(xml, "UseBKSound"));
  action.AssignLoopAnimation(ReadFlag(xml, "LoopAnimation"));
  // A stored interval below the editor's minimum is taken as it stands.
  action.AssignAnimationInterval(
      xml.GetAttributeInt("AnimationInterval", ActionState::kDefaultAnimationInterval));
}

void CProjectReader::ReadImage(CXmlDoc& xml, CSceneImage& image) {
  std::string name = TrimBlanks(xml.GetAttribute("Name"));
  if (!name.empty()) image.AssignName(name);
  image.AssignSize(xml.GetAttributeInt("Width", 1), xml.GetAttributeInt("Height", 1));
  image.AssignStretch(xml.GetAttributeBool("IsHoriStretch", false),
                      xml.GetAttributeBool("IsVertStretch", false));
  image.AssignAlign(xml.GetAttributeInt("Align", 1));

  xml.EnterElement();
  for (int m = 0; xml.FindElement(Numbered("Frame", m)); ++m) {
    int t = xml.GetAttributeInt("Time", -1);
    if (t == -1) continue;
    // AddKeyFrame refuses a time outside 1..599 and one already taken.
    CKeyFrame* frame = t == 0 ? image.FindKeyFrame(0) : image.AddKeyFrame(t);
    if (frame) ReadKeyFrame(xml, *frame);
  }
  xml.LeaveElement();
  if (CKeyFrame* first = image.FindKeyFrame(0)) image.CurrentStateForReading().CopyFrom(*first);
}

void CProjectReader::ReadKeyFrame(const CXmlDoc& xml, CKeyFrame& frame) {
  frame.SetVisible(xml.GetAttributeInt("Visible", 0) != 0);
  frame.SetLeft(xml.GetAttributeInt("Left", 0));
  frame.SetTop(xml.GetAttributeInt("Top", 0));
  frame.SetAnimate(xml.GetAttributeInt("Animate", 0) != 0);
  frame.SetHoriStretch(xml.GetAttributeInt("HoriStretch", 0));
  // The vertical anchor defaults to the bottom, unlike the horizontal one.
  frame.SetVertStretch(xml.GetAttributeInt("VertStretch", 1));
}

}  // namespace pelio
