#include "document/ProjectWriter.h"

#include <string>

#include "document/MediaLocator.h"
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

// Adds one numbered child entry (prefix0, prefix1, ...) inside the current element for
// every live item, written by write.
template <typename Item, typename Write>
bool WriteChild(CXmlDoc& xml, const char* prefix, int& n, const Item& item, Write write) {
  if (item.IsDeleted()) return true;
  return xml.EnterElement() && xml.AddElement(Numbered(prefix, n++)) && write(xml, item) &&
         xml.LeaveElement();
}

}  // namespace

std::string CProjectWriter::FileTextOf(const CElement& element) const {
  return CMediaLocator::TextToWrite(element.GetFileText(), element.GetFileName(), folder_);
}

bool CProjectWriter::Write(CXmlDoc& xml) const {
  const CSceneInfo* info = doc_.GetSceneInfo();
  const CElementsLibrary* library = doc_.GetElementsLibrary();
  const CBackground* background = doc_.GetBackground();
  const CActionList* actions = doc_.GetActionList();
  if (!info || !library || !background || !actions) return false;
  // The declaration alone holds no element; a text that parses as a whole document here
  // would mean the declaration itself is wrong.
  if (xml.SetDocText(std::string(str::ProjectDeclaration))) return false;
  if (!xml.AddElement("Scene") || !WriteSceneInfo(xml, *info) || !xml.EnterElement()) return false;
  if (!xml.AddElement("Designer") || !xml.SetAttributeInt("Width", doc_.GetDesignWidth()) ||
      !xml.SetAttributeInt("Height", doc_.GetDesignHeight()))
    return false;
  if (!xml.AddElement("ElementsLibrary") || !WriteLibrary(xml, *library)) return false;
  if (!xml.AddElement("Background") || !WriteBackground(xml, *background)) return false;
  if (!xml.AddElement("ActionList") || !WriteActionList(xml, *actions)) return false;
  return true;
}

bool CProjectWriter::WriteSceneInfo(CXmlDoc& xml, const CSceneInfo& info) {
  return xml.SetAttribute("Name", info.GetName()) && xml.SetAttribute("Author", info.GetAuthor()) &&
         xml.SetAttribute("Mail", info.GetMail()) && xml.SetAttribute("Homepage", info.GetHomepage());
}

bool CProjectWriter::WriteLibrary(CXmlDoc& xml, const CElementsLibrary& library) const {
  int n = 0;
  for (int i = 0; i < library.RawElementCount(); ++i)
    if (!WriteChild(xml, "Element", n, *library.RawElementAt(i), [this](CXmlDoc& x, const CElement& item) { return WriteElement(x, item); })) return false;
  return true;
}

bool CProjectWriter::WriteElement(CXmlDoc& xml, const CElement& element) const {
  return xml.SetAttribute("Name", element.GetName()) && xml.SetAttribute("FileName", FileTextOf(element));
}

bool CProjectWriter::WriteContainer(CXmlDoc& xml, const CSceneContainer& container) const {
  if (!xml.SetAttribute("Name", container.GetName())) return false;
  if (container.GetSound() && !xml.SetAttribute("Sound", FileTextOf(*container.GetSound()))) return false;
  if (!xml.SetAttributeInt("Type", container.GetTypeCode()) ||
      !xml.SetAttributeInt("LoopSound", container.GetLoopSound() ? 1 : 0))
    return false;
  // Back to front, so that Image0 is the backmost image.
  int n = 0;
  for (int i = container.RawImageCount() - 1; i >= 0; --i)
    if (!WriteChild(xml, "Image", n, *container.RawImageAt(i), [this](CXmlDoc& x, const CSceneImage& item) { return WriteImage(x, item); })) return false;
  return true;
}

bool CProjectWriter::WriteBackground(CXmlDoc& xml, const CBackground& background) const {
  const BackgroundState& s = background.GetBackgroundState();
  return WriteContainer(xml, background) && xml.SetAttributeUnsigned("BKColor", s.bkColor) &&
         xml.SetAttributeUnsigned("FriendColor", s.friendColor) &&
         xml.SetAttributeUnsigned("SelfColor", s.selfColor) &&
         xml.SetAttributeUnsigned("MsgColor", s.msgColor) &&
         xml.SetAttributeUnsigned("SysLinkColor", s.sysLinkColor) &&
         xml.SetAttributeUnsigned("SysMsgColor", s.sysMsgColor) &&
         xml.SetAttributeInt("MinWidth", s.minWidth) && xml.SetAttributeInt("MinHeight", s.minHeight) &&
         xml.SetAttributeBool("PreviewColor", s.previewColor);
}

bool CProjectWriter::WriteActionList(CXmlDoc& xml, const CActionList& list) const {
  int n = 0;
  for (int i = 0; i < list.RawActionCount(); ++i)
    if (!WriteChild(xml, "Action", n, *list.RawActionAt(i), [this](CXmlDoc& x, const CAction& item) { return WriteAction(x, item); })) return false;
  return true;
}

bool CProjectWriter::WriteAction(CXmlDoc& xml, const CAction& action) const {
  return WriteContainer(xml, action) &&
         xml.SetAttributeInt("LoopAnimation", action.GetLoopAnimation() ? 1 : 0) &&
         xml.SetAttributeInt("UseBKSound", action.GetUseBKSound() ? 1 : 0) &&
         xml.SetAttributeInt("AnimationInterval", action.GetAnimationInterval());
}

bool CProjectWriter::WriteImage(CXmlDoc& xml, const CSceneImage& image) const {
  const CImageElement* element = image.GetElement();
  if (!xml.SetAttribute("Name", image.GetName()) ||
      !xml.SetAttribute("FileName", element ? FileTextOf(*element) : std::string()) ||
      !xml.SetAttributeInt("Width", image.GetWidth()) || !xml.SetAttributeInt("Height", image.GetHeight()) ||
      !xml.SetAttributeBool("IsHoriStretch", image.IsHoriStretch()) ||
      !xml.SetAttributeBool("IsVertStretch", image.IsVertStretch()) ||
      !xml.SetAttributeInt("Align", image.GetAlign()))
    return false;
  int m = 0;
  for (int i = 0; i < image.RawKeyFrameCount(); ++i)
    if (!WriteChild(xml, "Frame", m, *image.RawKeyFrameAt(i), WriteKeyFrame)) return false;
  return true;
}

bool CProjectWriter::WriteKeyFrame(CXmlDoc& xml, const CKeyFrame& frame) {
  return xml.SetAttributeInt("Time", frame.GetTime()) &&
         xml.SetAttributeInt("Visible", frame.GetVisible() ? 1 : 0) &&
         xml.SetAttributeInt("Left", frame.GetLeft()) && xml.SetAttributeInt("Top", frame.GetTop()) &&
         xml.SetAttributeInt("Animate", frame.GetAnimate() ? 1 : 0) &&
         xml.SetAttributeInt("HoriStretch", frame.GetHoriStretch()) &&
         xml.SetAttributeInt("VertStretch", frame.GetVertStretch());
}

}  // namespace pelio
