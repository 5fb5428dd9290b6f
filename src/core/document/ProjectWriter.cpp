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
#include "xml/XmlTextWriter.h"

namespace pelio {

namespace {

std::string Numbered(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

using ISink = CProjectWriter::ISink;

// Adds one numbered child entry (prefix0, prefix1, ...) inside the current element for
// every live item, written by write.
template <typename Item, typename Write>
bool WriteChild(ISink& out, const char* prefix, int& n, const Item& item, Write write) {
  if (item.IsDeleted()) return true;
  return out.Open(Numbered(prefix, n++)) && write(out, item) && out.Close();
}

// Into a CXmlDoc through its cursor: each element is entered to add a child after the
// children it has.
class CDocSink : public ISink {
 public:
  explicit CDocSink(CXmlDoc& xml) : xml_(xml) {}
  bool Open(std::string_view name) override {
    if (depth_++ > 0 && !xml_.EnterElement()) return false;
    return xml_.AddElement(name);
  }
  bool Attribute(std::string_view name, std::string_view value) override {
    return xml_.SetAttribute(name, value);
  }
  bool AttributeInt(std::string_view name, std::int32_t value) override {
    return xml_.SetAttributeInt(name, value);
  }
  bool AttributeUnsigned(std::string_view name, std::uint32_t value) override {
    return xml_.SetAttributeUnsigned(name, value);
  }
  bool AttributeBool(std::string_view name, bool value) override {
    return xml_.SetAttributeBool(name, value);
  }
  bool Close() override { return --depth_ == 0 || xml_.LeaveElement(); }

 private:
  CXmlDoc& xml_;
  int depth_ = 0;
};

class CTextSink : public ISink {
 public:
  explicit CTextSink(std::string prolog) : text_(std::move(prolog)) {}
  bool Open(std::string_view name) override { return text_.Open(name), true; }
  bool Attribute(std::string_view name, std::string_view value) override {
    return text_.Attribute(name, value), true;
  }
  bool AttributeInt(std::string_view name, std::int32_t value) override {
    return text_.AttributeInt(name, value), true;
  }
  bool AttributeUnsigned(std::string_view name, std::uint32_t value) override {
    return text_.AttributeUnsigned(name, value), true;
  }
  bool AttributeBool(std::string_view name, bool value) override {
    return text_.AttributeBool(name, value), true;
  }
  bool Close() override { return text_.Close(), true; }
  CXmlTextWriter& Writer() { return text_; }

 private:
  CXmlTextWriter text_;
};

}  // namespace

std::string CProjectWriter::FileTextOf(const CElement& element) const {
  return CMediaLocator::TextToWrite(element.GetFileText(), element.GetFileName(), folder_);
}

bool CProjectWriter::Write(CXmlDoc& xml) const {
  // The declaration alone holds no element; a text that parses as a whole document here
  // would mean the declaration itself is wrong.
  if (xml.SetDocText(std::string(str::ProjectDeclaration))) return false;
  CDocSink sink(xml);
  return WriteAll(sink);
}

std::optional<std::string> CProjectWriter::Text() const {
  CTextSink sink{std::string(str::ProjectDeclaration)};
  if (!WriteAll(sink) || sink.Writer().Text().size() > CXmlDoc::kMaxTextLength) return std::nullopt;
  return sink.Writer().TakeText();
}

bool CProjectWriter::WriteAll(ISink& out) const {
  const CSceneInfo* info = doc_.GetSceneInfo();
  const CElementsLibrary* library = doc_.GetElementsLibrary();
  const CBackground* background = doc_.GetBackground();
  const CActionList* actions = doc_.GetActionList();
  if (!info || !library || !background || !actions) return false;
  if (!out.Open("Scene") || !WriteSceneInfo(out, *info)) return false;
  if (!out.Open("Designer") || !out.AttributeInt("Width", doc_.GetDesignWidth()) ||
      !out.AttributeInt("Height", doc_.GetDesignHeight()) || !out.Close())
    return false;
  if (!out.Open("ElementsLibrary") || !WriteLibrary(out, *library) || !out.Close()) return false;
  if (!out.Open("Background") || !WriteBackground(out, *background) || !out.Close()) return false;
  if (!out.Open("ActionList") || !WriteActionList(out, *actions) || !out.Close()) return false;
  return out.Close();
}

bool CProjectWriter::WriteSceneInfo(ISink& out, const CSceneInfo& info) {
  return out.Attribute("Name", info.GetName()) && out.Attribute("Author", info.GetAuthor()) &&
         out.Attribute("Mail", info.GetMail()) && out.Attribute("Homepage", info.GetHomepage());
}

bool CProjectWriter::WriteLibrary(ISink& out, const CElementsLibrary& library) const {
  int n = 0;
  for (int i = 0; i < library.RawElementCount(); ++i)
    if (!WriteChild(out, "Element", n, *library.RawElementAt(i),
                    [this](ISink& o, const CElement& item) { return WriteElement(o, item); }))
      return false;
  return true;
}

bool CProjectWriter::WriteElement(ISink& out, const CElement& element) const {
  return out.Attribute("Name", element.GetName()) && out.Attribute("FileName", FileTextOf(element));
}

bool CProjectWriter::WriteContainer(ISink& out, const CSceneContainer& container) const {
  if (!out.Attribute("Name", container.GetName())) return false;
  if (container.GetSound() && !out.Attribute("Sound", FileTextOf(*container.GetSound()))) return false;
  return out.AttributeInt("Type", container.GetTypeCode()) &&
         out.AttributeInt("LoopSound", container.GetLoopSound() ? 1 : 0);
}

bool CProjectWriter::WriteImages(ISink& out, const CSceneContainer& container) const {
  // Back to front, so that Image0 is the backmost image.
  int n = 0;
  for (int i = container.RawImageCount() - 1; i >= 0; --i)
    if (!WriteChild(out, "Image", n, *container.RawImageAt(i),
                    [this](ISink& o, const CSceneImage& item) { return WriteImage(o, item); }))
      return false;
  return true;
}

bool CProjectWriter::WriteBackground(ISink& out, const CBackground& background) const {
  const BackgroundState& s = background.GetBackgroundState();
  return WriteContainer(out, background) && out.AttributeUnsigned("BKColor", s.bkColor) &&
         out.AttributeUnsigned("FriendColor", s.friendColor) &&
         out.AttributeUnsigned("SelfColor", s.selfColor) && out.AttributeUnsigned("MsgColor", s.msgColor) &&
         out.AttributeUnsigned("SysLinkColor", s.sysLinkColor) &&
         out.AttributeUnsigned("SysMsgColor", s.sysMsgColor) && out.AttributeInt("MinWidth", s.minWidth) &&
         out.AttributeInt("MinHeight", s.minHeight) && out.AttributeBool("PreviewColor", s.previewColor) &&
         WriteImages(out, background);
}

bool CProjectWriter::WriteActionList(ISink& out, const CActionList& list) const {
  int n = 0;
  for (int i = 0; i < list.RawActionCount(); ++i)
    if (!WriteChild(out, "Action", n, *list.RawActionAt(i),
                    [this](ISink& o, const CAction& item) { return WriteAction(o, item); }))
      return false;
  return true;
}

bool CProjectWriter::WriteAction(ISink& out, const CAction& action) const {
  return WriteContainer(out, action) &&
         out.AttributeInt("LoopAnimation", action.GetLoopAnimation() ? 1 : 0) &&
         out.AttributeInt("UseBKSound", action.GetUseBKSound() ? 1 : 0) &&
         out.AttributeInt("AnimationInterval", action.GetAnimationInterval()) && WriteImages(out, action);
}

bool CProjectWriter::WriteImage(ISink& out, const CSceneImage& image) const {
  const CImageElement* element = image.GetElement();
  if (!out.Attribute("Name", image.GetName()) ||
      !out.Attribute("FileName", element ? FileTextOf(*element) : std::string()) ||
      !out.AttributeInt("Width", image.GetWidth()) || !out.AttributeInt("Height", image.GetHeight()) ||
      !out.AttributeBool("IsHoriStretch", image.IsHoriStretch()) ||
      !out.AttributeBool("IsVertStretch", image.IsVertStretch()) ||
      !out.AttributeInt("Align", image.GetAlign()))
    return false;
  int m = 0;
  for (int i = 0; i < image.RawKeyFrameCount(); ++i)
    if (!WriteChild(out, "Frame", m, *image.RawKeyFrameAt(i), WriteKeyFrame)) return false;
  return true;
}

bool CProjectWriter::WriteKeyFrame(ISink& out, const CKeyFrame& frame) {
  return out.AttributeInt("Time", frame.GetTime()) &&
         out.AttributeInt("Visible", frame.GetVisible() ? 1 : 0) &&
         out.AttributeInt("Left", frame.GetLeft()) && out.AttributeInt("Top", frame.GetTop()) &&
         out.AttributeInt("Animate", frame.GetAnimate() ? 1 : 0) &&
         out.AttributeInt("HoriStretch", frame.GetHoriStretch()) &&
         out.AttributeInt("VertStretch", frame.GetVertStretch());
}

}  // namespace pelio
