#include "document/ProjectReader.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "imaging/PictureReadAhead.h"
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

// Sizes and coordinates are kept within a range whose sums and differences an int holds.
constexpr int kMaxReadMagnitude = 1 << 24;

// The integer in raw (an attribute's bytes, empty when it is missing), or def when it is
// empty or blank, clamped to [low, kMaxReadMagnitude]. Read here rather than as an int,
// which would wrap a value like 2147483648 round to a negative one. Entities decode to
// none of a blank, a sign or a digit, so the still escaped bytes read as the text would.
inline int ClampedValue(std::string_view raw, int def, int low) {
  std::size_t i = 0;
  while (i < raw.size() && (raw[i] == ' ' || (raw[i] >= '\t' && raw[i] <= '\r'))) ++i;
  if (i == raw.size()) return std::clamp(def, low, kMaxReadMagnitude);
  bool negative = false;
  if (raw[i] == '+' || raw[i] == '-') negative = raw[i++] == '-';
  std::int64_t value = 0;
  for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9' && value <= kMaxReadMagnitude; ++i)
    value = value * 10 + (raw[i] - '0');
  if (negative) value = -value;
  return static_cast<int>(std::clamp<std::int64_t>(value, low, kMaxReadMagnitude));
}

int ReadClamped(const CXmlDoc& xml, std::string_view name, int def, int low) {
  std::string_view raw;
  xml.FindRawValues(&name, 1, &raw);
  return ClampedValue(raw, def, low);
}

// Non-zero integers are true, as the flags were stored as numbers.
bool ReadFlag(const CXmlDoc& xml, std::string_view name) {
  return xml.GetAttributeInt(name, 0) != 0;
}

// The attributes of the current element named by names, looked up in one walk of its start
// tag and read as CXmlDoc's getters read them. One object serves a run of sibling tags, each
// read in turn, so that its values are set up once.
template <std::size_t N>
class CTagValues {
 public:
  explicit CTagValues(const CXmlDoc::NameList<N>& names) : names_(names) {}
  // The current element's attributes in place of the ones read before.
  void Read(const CXmlDoc& xml) { found_ = xml.FindRawValues(names_, raw_); }
  bool Has(std::size_t i) const { return (found_ >> i & 1u) != 0; }
  std::string_view Raw(std::size_t i) const { return Has(i) ? raw_[i] : std::string_view(); }
  std::string Text(std::size_t i) const { return Has(i) ? CXmlDoc::UnescapeAttribute(raw_[i]) : std::string(); }
  int Int(std::size_t i, int def) const { return Has(i) ? CXmlDoc::ParseInt(raw_[i], def) : def; }
  bool Bool(std::size_t i, bool def) const { return Has(i) ? CXmlDoc::ParseBool(raw_[i], def) : def; }
  int Clamped(std::size_t i, int def, int low) const { return ClampedValue(Raw(i), def, low); }

 private:
  const CXmlDoc::NameList<N>& names_;
  std::string_view raw_[N];
  std::uint32_t found_ = 0;
};

// An image's attributes, and a keyframe's, in the order they are written.
enum ImageAttribute : std::size_t { kImageName, kImageFile, kImageWidth, kImageHeight, kImageHori, kImageVert, kImageAlign };
constexpr CXmlDoc::NameList kImageNames({"Name", "FileName", "Width", "Height", "IsHoriStretch", "IsVertStretch",
                                         "Align"});
enum FrameAttribute : std::size_t { kFrameTime, kFrameVisible, kFrameLeft, kFrameTop, kFrameAnimate, kFrameHori, kFrameVert };
constexpr CXmlDoc::NameList kFrameNames({"Time", "Visible", "Left", "Top", "Animate", "HoriStretch", "VertStretch"});

}  // namespace

CProjectReader::CProjectReader(CPelioSceneDoc& doc)
    : doc_(doc), locator_(FolderOf(doc.GetPathName()), doc.GetMediaSubstitutes()) {}

CElement* CProjectReader::FindElement(const std::string& written) const {
  if (auto it = byWrittenPath_.find(written); it != byWrittenPath_.end()) return it->second;
  CElementsLibrary* library = doc_.GetElementsLibrary();
  return library ? library->FindByFileName(locator_.Resolve(written)) : nullptr;
}

CElement* CProjectReader::FindElementRaw(std::string_view raw) const {
  // A path without an entity reads as its bytes, which saves a copy per image.
  if (raw.find('&') != std::string_view::npos) return FindElement(CXmlDoc::UnescapeAttribute(raw));
  if (auto it = byWrittenPath_.find(raw); it != byWrittenPath_.end()) return it->second;
  return FindElement(std::string(raw));
}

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

bool CProjectReader::AcceptName(const std::string& name) {
  if (!HasControlCharacter(name)) return true;
  if (!refused_) {
    std::string shown = name;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    if (IUserPrompt* prompt = doc_.GetUserPrompt())
      prompt->ShowMessage(FillIn(str::ReadControlCharName, shown), MsgIcon::Exclamation, MsgButtons::Ok);
  }
  refused_ = true;
  return false;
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
  if (refused_) return false;
  xml.EnterElement();

  if (!Require(xml, "Designer", str::ReadNoDesigner)) return false;
  // At least 1, as every edit keeps it: the canvas and the design-area resize divide by it.
  doc_.AssignDesignSize(ReadClamped(xml, "Width", 0, 1), ReadClamped(xml, "Height", 0, 1));

  if (!Require(xml, "ElementsLibrary", str::ReadNoLibrary) || !ReadLibrary(xml, *library) || refused_)
    return false;

  if (!Require(xml, "Background", str::ReadNoBackground)) return false;
  ReadBackground(xml, *background);
  if (refused_) return false;

  if (!Require(xml, "ActionList", str::ReadNoActionList)) return false;
  return ReadActionList(xml, *actions) && !refused_;
}

void CProjectReader::ReadSceneInfo(CXmlDoc& xml, CSceneInfo& info) {
  std::string name = TrimBlanks(xml.GetAttributeString("Name", "Scene"));
  if (AcceptName(name) && !name.empty()) info.AssignName(name);
  SceneInfoState state;
  state.author = xml.GetAttribute("Author");
  state.homepage = xml.GetAttribute("Homepage");
  state.mail = xml.GetAttribute("Mail");
  info.AssignSceneInfoState(state);
}

bool CProjectReader::ReadLibrary(CXmlDoc& xml, CElementsLibrary& library) {
  xml.EnterElement();
  // Every element's file first, as written and at its written place, so that the pictures
  // there decode on other threads while the elements are read in turn.
  struct Entry {
    CXmlDoc::Cursor at;
    std::string path;
    std::optional<CMediaLocator::Located> located;
  };
  std::vector<Entry> entries;
  std::vector<std::string> pictures;  // one per entry, empty where no picture is at its place
  for (std::uint32_t n = 0; xml.FindElementNumbered("Element", n); ++n) {
    Entry& entry = entries.emplace_back();
    entry.at = xml.GetCursor();
    entry.path = xml.GetAttribute("FileName");
    if (!entry.path.empty()) entry.located = locator_.AsWritten(entry.path);
    const bool picture = entry.located && !CElementsLibrary::IsSoundPath(entry.located->path);
    pictures.push_back(picture ? entry.located->path : std::string());
  }
  CPictureReadAhead readAhead(std::move(pictures), doc_.GetPictureThreads());

  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& entry = entries[i];
    xml.SetCursor(entry.at);
    const std::string& path = entry.path;
    if (path.empty()) {
      if (AskToGoOn(std::string(str::ReadEmptyElementFile))) continue;
      return false;
    }
    // A file at its written place is loaded straight away; only when that fails is it looked
    // for, and a link to nothing is then a missing file, not a file that cannot be read.
    std::optional<CMediaLocator::Located>& located = entry.located;
    CElement* element = located ? library.Import(located->path, CElementsLibrary::PictureRule::AnyDecodable,
                                                 readAhead.Take(i))
                                : nullptr;
    if (!element) located = locator_.Locate(path);
    if (!located) {
      if (doc_.GetMissingMediaPolicy() == CPelioSceneDoc::MissingMedia::SkipAndReport) {
        doc_.MediaReportForReading().missing.push_back(path);
        continue;
      }
      if (AskToGoOn(FillIn(str::ReadMissingElementFile, path))) continue;
      return false;
    }
    if (!element) element = library.Import(located->path, CElementsLibrary::PictureRule::AnyDecodable);
    if (!element) {
      if (AskToGoOn(std::string(str::ReadBadElementFile))) continue;
      return false;
    }
    if (located->relocated) doc_.MediaReportForReading().relocated.push_back({path, located->path});
    element->AssignFileText(located->storedText);
    byWrittenPath_.emplace(path, element);
    ReadElement(xml, *element);
  }
  return xml.LeaveElement();
}

void CProjectReader::ReadElement(CXmlDoc& xml, CElement& element) {
  std::string name = xml.GetAttribute("Name");
  if (name.empty()) return;  // keeps the file title it got when loaded
  name = TrimBlanks(name);
  if (!AcceptName(name)) return;
  element.AssignName(name.empty() ? element.GetRuntimeId() : name);
}

void CProjectReader::ReadContainer(CXmlDoc& xml, CSceneContainer& container) {
  std::string name = TrimBlanks(xml.GetAttribute("Name"));
  if (AcceptName(name) && !name.empty()) container.AssignName(name);
  container.AssignSound(nullptr);
  std::string soundPath = xml.GetAttribute("Sound");
  CElementsLibrary* library = doc_.GetElementsLibrary();
  if (!soundPath.empty() && library) {
    CElement* e = FindElement(soundPath);
    if (e && e->IsSound()) container.AssignSound(static_cast<CSoundElement*>(e));
  }
  // The stored Type is not read: the class decides the type.
  container.AssignLoopSound(ReadFlag(xml, "LoopSound"));

  xml.EnterElement();
  CTagValues values(kImageNames);
  for (std::uint32_t n = 0; xml.FindElementNumbered("Image", n); ++n) {
    values.Read(xml);
    if (!values.Has(kImageFile) || values.Raw(kImageFile).empty() || !library) continue;
    CElement* e = FindElementRaw(values.Raw(kImageFile));
    if (!e || !e->IsImage()) continue;
    // Each image goes to the front, so reading Image0 (the back) first restores the order.
    if (CSceneImage* image = container.AddImage(static_cast<CImageElement*>(e))) ReadImage(xml, values, *image);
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
  state.minWidth = ReadClamped(xml, "MinWidth", BackgroundState::kDefaultMinWidth, 0);
  state.minHeight = ReadClamped(xml, "MinHeight", BackgroundState::kDefaultMinHeight, 0);
  state.previewColor = xml.GetAttributeBool("PreviewColor", false);
  background.AssignBackgroundState(state);
  // The background always carries the program's own name.
  background.AssignName(std::string(str::BackgroundName));
}

bool CProjectReader::ReadActionList(CXmlDoc& xml, CActionList& list) {
  xml.EnterElement();
  for (std::uint32_t n = 0; xml.FindElementNumbered("Action", n); ++n) {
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

template <class Values>
void CProjectReader::ReadImage(CXmlDoc& xml, const Values& values, CSceneImage& image) {
  std::string name = TrimBlanks(values.Text(kImageName));
  if (AcceptName(name) && !name.empty()) image.AssignName(name);
  image.AssignSize(values.Clamped(kImageWidth, 1, 1), values.Clamped(kImageHeight, 1, 1));
  image.AssignStretch(values.Bool(kImageHori, false), values.Bool(kImageVert, false));
  image.AssignAlign(values.Int(kImageAlign, 1));

  // Each Frame child is at most one more keyframe besides the one at time 0.
  image.ReserveKeyFrames(image.RawKeyFrameCount() + xml.CountChildren());
  xml.EnterElement();
  CTagValues frameValues(kFrameNames);
  for (std::uint32_t m = 0; xml.FindElementNumbered("Frame", m); ++m) {
    frameValues.Read(xml);
    const int t = frameValues.Int(kFrameTime, -1);
    if (t == -1) continue;
    // AddKeyFrame refuses a time outside 1..599 and one already taken.
    CKeyFrame* frame = t == 0 ? image.FindKeyFrame(0) : image.AddKeyFrame(t);
    if (frame) ReadKeyFrame(frameValues, *frame);
  }
  xml.LeaveElement();
  if (CKeyFrame* first = image.FindKeyFrame(0)) image.CurrentStateForReading().CopyFrom(*first);
}

template <class Values>
void CProjectReader::ReadKeyFrame(const Values& values, CKeyFrame& frame) {
  frame.SetVisible(values.Int(kFrameVisible, 0) != 0);
  frame.SetLeft(values.Clamped(kFrameLeft, 0, -kMaxReadMagnitude));
  frame.SetTop(values.Clamped(kFrameTop, 0, -kMaxReadMagnitude));
  frame.SetAnimate(values.Int(kFrameAnimate, 0) != 0);
  frame.SetHoriStretch(values.Int(kFrameHori, 0));
  // The vertical anchor defaults to the bottom, unlike the horizontal one.
  frame.SetVertStretch(values.Int(kFrameVert, 1));
}

}  // namespace pelio
