#include "document/ProjectWriter.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "document/MediaLocator.h"
#include "document/PelioSceneDoc.h"
#include "env/TextEncoding.h"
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

// Adds one numbered child entry (prefix0, prefix1, ...) inside the current element for
// every live item, written by write.
template <typename Sink, typename Item, typename Write>
bool WriteChild(Sink& out, std::string_view prefix, std::uint32_t& n, const Item& item, Write write) {
  if (item.IsDeleted()) return true;
  return out.OpenNumbered(prefix, n++) && write(out, item) && out.Close();
}

// Into a CXmlDoc through its cursor: each element is entered to add a child after the
// children it has.
class CDocSink {
 public:
  explicit CDocSink(CXmlDoc& xml) : xml_(xml) {}
  bool Open(std::string_view name) {
    if (depth_++ > 0 && !xml_.EnterElement()) return false;
    return xml_.AddElement(name);
  }
  bool OpenNumbered(std::string_view prefix, std::uint32_t n) {
    return Open(std::string(prefix) + std::to_string(n));
  }
  bool Attribute(std::string_view name, std::string_view value) { return xml_.SetAttribute(name, value); }
  bool AttributeInt(std::string_view name, std::int32_t value) { return xml_.SetAttributeInt(name, value); }
  bool AttributeUnsigned(std::string_view name, std::uint32_t value) {
    return xml_.SetAttributeUnsigned(name, value);
  }
  bool AttributeBool(std::string_view name, bool value) { return xml_.SetAttributeBool(name, value); }
  template <const auto& Names, std::size_t N = Names.size()>
  bool NumberLeaf(std::string_view prefix, std::uint32_t n, const std::array<std::int32_t, N>& values) {
    if (!OpenNumbered(prefix, n)) return false;
    for (std::size_t i = 0; i < N; ++i)
      if (!AttributeInt(Names[i], values[i])) return false;
    return Close();
  }
  bool Close() { return --depth_ == 0 || xml_.LeaveElement(); }

 private:
  CXmlDoc& xml_;
  int depth_ = 0;
};

// Into one buffer in a single pass, as the file's bytes. Only values can hold other than
// ASCII, and both encodings keep ASCII as it is and are stateless, so converting each
// value gives the bytes that converting the whole text would; no GB18030 byte of a
// converted character is one that escaping changes, so the order of the two does not
// matter either.
class CFileSink {
 public:
  explicit CFileSink(std::string prolog) : text_(std::move(prolog)) {}
  bool Open(std::string_view name) { return text_.Open(name), true; }
  bool OpenNumbered(std::string_view prefix, std::uint32_t n) { return text_.OpenNumbered(prefix, n), true; }
  bool Attribute(std::string_view name, std::string_view value) {
    if (IsAscii(value)) return text_.Attribute(name, value), true;
    const std::optional<std::string> converted = Utf8ToGb18030(value);
    if (!converted) return false;
    return text_.Attribute(name, *converted), true;
  }
  bool AttributeInt(std::string_view name, std::int32_t value) { return text_.AttributeInt(name, value), true; }
  bool AttributeUnsigned(std::string_view name, std::uint32_t value) {
    return text_.AttributeUnsigned(name, value), true;
  }
  bool AttributeBool(std::string_view name, bool value) { return text_.AttributeBool(name, value), true; }
  template <const auto& Names, std::size_t N = Names.size()>
  bool NumberLeaf(std::string_view prefix, std::uint32_t n, const std::array<std::int32_t, N>& values) {
    return text_.NumberLeaf<Names>(prefix, n, values), true;
  }
  bool Close() { return text_.Close(), true; }
  CXmlTextWriter& Writer() { return text_; }

 private:
  static bool IsAscii(std::string_view value) {
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= value.size(); i += 8) {
      std::memcpy(&word, value.data() + i, 8);
      if (word & 0x8080808080808080ull) return false;
    }
    for (; i < value.size(); ++i)
      if (static_cast<unsigned char>(value[i]) >= 0x80) return false;
    return true;
  }
  CXmlTextWriter text_;
};

}  // namespace

const std::string& CProjectWriter::FileTextOf(const CElement& element) const {
  auto [it, added] = fileTexts_.try_emplace(&element);
  if (added) it->second = CMediaLocator::TextToWrite(element.GetFileText(), element.GetFileName(), folder_);
  return it->second;
}

bool CProjectWriter::Write(CXmlDoc& xml) const {
  // The declaration alone holds no element; a text that parses as a whole document here
  // would mean the declaration itself is wrong.
  if (xml.SetDocText(std::string(str::ProjectDeclaration))) return false;
  CDocSink sink(xml);
  return WriteAll(sink);
}

std::optional<std::string> CProjectWriter::FileBytes() const {
  CFileSink sink{std::string(str::ProjectDeclaration)};
  sink.Writer().Reserve(EstimatedSize());
  if (!WriteAll(sink) || sink.Writer().Size() > CXmlDoc::kMaxTextLength) return std::nullopt;
  return sink.Writer().TakeText();
}

bool CProjectWriter::WriteFileBytes(const std::function<bool(std::string_view)>& put) const {
  // Chunks that stay in the cache between being written and being handed on.
  constexpr std::size_t kChunk = 256 * 1024;
  CFileSink sink{std::string(str::ProjectDeclaration)};
  CXmlTextWriter& writer = sink.Writer();
  writer.SpillTo(kChunk, [&](std::string_view chunk) {
    return writer.Size() <= CXmlDoc::kMaxTextLength && put(chunk);
  });
  return WriteAll(sink) && writer.Finish() && writer.Size() <= CXmlDoc::kMaxTextLength;
}

// Counts of what the file holds times the usual length of their lines; a long name or path
// costs one growth of the buffer at worst.
std::size_t CProjectWriter::EstimatedSize() const {
  constexpr std::size_t kPerElement = 160, kPerImage = 200, kPerFrame = 100, kPerContainer = 300;
  std::size_t size = 4096;
  if (const CElementsLibrary* library = doc_.GetElementsLibrary())
    size += static_cast<std::size_t>(library->RawElementCount()) * kPerElement;
  const auto images = [&](const CSceneContainer& container) {
    size += kPerContainer;
    for (int i = 0; i < container.RawImageCount(); ++i)
      size += kPerImage + static_cast<std::size_t>(container.RawImageAt(i)->RawKeyFrameCount()) * kPerFrame;
  };
  if (const CBackground* background = doc_.GetBackground()) images(*background);
  if (const CActionList* actions = doc_.GetActionList())
    for (int i = 0; i < actions->RawActionCount(); ++i) images(*actions->RawActionAt(i));
  return size;
}

template <class Sink>
bool CProjectWriter::WriteAll(Sink& out) const {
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

template <class Sink>
bool CProjectWriter::WriteSceneInfo(Sink& out, const CSceneInfo& info) {
  return out.Attribute("Name", info.GetName()) && out.Attribute("Author", info.GetAuthor()) &&
         out.Attribute("Mail", info.GetMail()) && out.Attribute("Homepage", info.GetHomepage());
}

template <class Sink>
bool CProjectWriter::WriteLibrary(Sink& out, const CElementsLibrary& library) const {
  // Every element's text is worked out here; made room for at once, the table is not
  // rehashed on the way through a large library.
  fileTexts_.reserve(static_cast<std::size_t>(library.RawElementCount()));
  std::uint32_t n = 0;
  for (int i = 0; i < library.RawElementCount(); ++i)
    if (!WriteChild(out, "Element", n, *library.RawElementAt(i),
                    [this](Sink& o, const CElement& item) { return WriteElement(o, item); }))
      return false;
  return true;
}

template <class Sink>
bool CProjectWriter::WriteElement(Sink& out, const CElement& element) const {
  return out.Attribute("Name", element.GetName()) && out.Attribute("FileName", FileTextOf(element));
}

template <class Sink>
bool CProjectWriter::WriteContainer(Sink& out, const CSceneContainer& container) const {
  if (!out.Attribute("Name", container.GetName())) return false;
  if (container.GetSound() && !out.Attribute("Sound", FileTextOf(*container.GetSound()))) return false;
  return out.AttributeInt("Type", container.GetTypeCode()) &&
         out.AttributeInt("LoopSound", container.GetLoopSound() ? 1 : 0);
}

template <class Sink>
bool CProjectWriter::WriteImages(Sink& out, const CSceneContainer& container) const {
  // Back to front, so that Image0 is the backmost image.
  std::uint32_t n = 0;
  for (int i = container.RawImageCount() - 1; i >= 0; --i)
    if (!WriteChild(out, "Image", n, *container.RawImageAt(i),
                    [this](Sink& o, const CSceneImage& item) { return WriteImage(o, item); }))
      return false;
  return true;
}

template <class Sink>
bool CProjectWriter::WriteBackground(Sink& out, const CBackground& background) const {
  const BackgroundState& s = background.GetBackgroundState();
  return WriteContainer(out, background) && out.AttributeUnsigned("BKColor", s.bkColor) &&
         out.AttributeUnsigned("FriendColor", s.friendColor) &&
         out.AttributeUnsigned("SelfColor", s.selfColor) && out.AttributeUnsigned("MsgColor", s.msgColor) &&
         out.AttributeUnsigned("SysLinkColor", s.sysLinkColor) &&
         out.AttributeUnsigned("SysMsgColor", s.sysMsgColor) && out.AttributeInt("MinWidth", s.minWidth) &&
         out.AttributeInt("MinHeight", s.minHeight) && out.AttributeBool("PreviewColor", s.previewColor) &&
         WriteImages(out, background);
}

template <class Sink>
bool CProjectWriter::WriteActionList(Sink& out, const CActionList& list) const {
  std::uint32_t n = 0;
  for (int i = 0; i < list.RawActionCount(); ++i)
    if (!WriteChild(out, "Action", n, *list.RawActionAt(i),
                    [this](Sink& o, const CAction& item) { return WriteAction(o, item); }))
      return false;
  return true;
}

template <class Sink>
bool CProjectWriter::WriteAction(Sink& out, const CAction& action) const {
  return WriteContainer(out, action) &&
         out.AttributeInt("LoopAnimation", action.GetLoopAnimation() ? 1 : 0) &&
         out.AttributeInt("UseBKSound", action.GetUseBKSound() ? 1 : 0) &&
         out.AttributeInt("AnimationInterval", action.GetAnimationInterval()) && WriteImages(out, action);
}

template <class Sink>
bool CProjectWriter::WriteImage(Sink& out, const CSceneImage& image) const {
  const CImageElement* element = image.GetElement();
  if (!out.Attribute("Name", image.GetName()) ||
      !out.Attribute("FileName", element ? std::string_view(FileTextOf(*element)) : std::string_view()) ||
      !out.AttributeInt("Width", image.GetWidth()) || !out.AttributeInt("Height", image.GetHeight()) ||
      !out.AttributeBool("IsHoriStretch", image.IsHoriStretch()) ||
      !out.AttributeBool("IsVertStretch", image.IsVertStretch()) ||
      !out.AttributeInt("Align", image.GetAlign()))
    return false;
  std::uint32_t m = 0;
  for (int i = 0; i < image.RawKeyFrameCount(); ++i) {
    const CKeyFrame& frame = *image.RawKeyFrameAt(i);
    if (!frame.IsDeleted() && !WriteKeyFrame(out, m++, frame)) return false;
  }
  return true;
}

// A keyframe's attributes in the order the file has them.
constexpr std::array<std::string_view, 7> kFrameAttributes = {"Time",    "Visible",     "Left",       "Top",
                                                              "Animate", "HoriStretch", "VertStretch"};

template <class Sink>
bool CProjectWriter::WriteKeyFrame(Sink& out, std::uint32_t n, const CKeyFrame& frame) {
  // The most numerous element of a file, and never with children: written in one go.
  return out.template NumberLeaf<kFrameAttributes>(
      "Frame", n,
      {frame.GetTime(), frame.GetVisible() ? 1 : 0, frame.GetLeft(), frame.GetTop(), frame.GetAnimate() ? 1 : 0,
       frame.GetHoriStretch(), frame.GetVertStretch()});
}

}  // namespace pelio
