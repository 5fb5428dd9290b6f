#include "generation/ConfigWriter.h"

#include "document/PelioSceneDoc.h"
#include "env/Guid.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "env/UserPrompt.h"
#include "generation/ClientContact.h"
#include "generation/RuntimeImages.h"
#include "imaging/ImageFormat.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SoundElement.h"
#include "res/Strings.h"
#include "xml/XmlDoc.h"

namespace pelio {

namespace {

class CConfigBuilder {
 public:
  explicit CConfigBuilder(CPelioSceneDoc& doc) : doc_(doc) { doc_.ResetZIndexCounter(); }

  bool Build() {
    // The declaration alone has no element; that is where a new file starts.
    std::string declaration =
        "<?xml version=\"1.0\" encoding=\"" + std::string(client::kDeclaredEncoding) + "\"?>";
    if (xml_.SetDocText(std::move(declaration))) return false;
    std::string guid;
    if (!xml_.AddElement("theme") || !xml_.SetAttributeInt("ver", 1) || !MakeGuidText(guid) ||
        !xml_.SetAttribute("GUID", guid) || !xml_.EnterElement())
      return false;
    if (!WriteScene()) return false;
    return xml_.LeaveElement();
  }

  bool Save(const std::string& path) const { return xml_.SaveToFile(path); }
  const std::string& Text() const { return xml_.GetDocText(); }

 private:
  bool WriteScene() {
    const CBackground* bg = doc_.GetBackground();
    if (!bg || !xml_.AddElement("Scene") || !xml_.SetAttributeInt("Type", 1) ||
        !xml_.SetAttributeColor("BackGroupColor", bg->GetBKColor()) ||
        !xml_.SetAttributeColor("FriendCaptionColor", bg->GetFriendColor()) ||
        !xml_.SetAttributeColor("MineCaptionColor", bg->GetSelfColor()) ||
        !xml_.SetAttributeColor("MsgTextColor", bg->GetMsgColor()) ||
        !xml_.SetAttributeColor("SystemRequestColor", bg->GetSysLinkColor()) ||
        !xml_.SetAttributeColor("SystemResultColor", bg->GetSysMsgColor()) || !xml_.EnterElement())
      return false;
    if (!WriteNormal(*bg)) return false;
    if (const CActionList* list = doc_.GetActionList()) {
      for (int i = 0; i < list->RawActionCount(); ++i) {
        const CAction* action = list->RawActionAt(i);
        if (!action->IsDeleted() && !WriteAction(*action)) return false;
      }
    }
    return xml_.LeaveElement();
  }

  bool WriteNormal(const CBackground& bg) {
    if (!xml_.AddElement("Normal") || !xml_.EnterElement()) return false;
    WriteImages(bg, true);
    if (CSoundElement* sound = bg.GetSound()) {
      std::string source;
      if (!xml_.AddElement("SOUND") || !xml_.SetAttributeBool("Loop", bg.GetLoopSound()) ||
          !SourcePathOf(*sound, source) || !xml_.SetAttribute("SourcePath", source))
        return false;
    }
    return xml_.LeaveElement();
  }

  bool WriteAction(const CAction& action) {
    // XML cannot carry a control character, not even escaped.
    auto name = HasControlCharacter(action.GetName()) ? std::nullopt : Utf8ToGb18030(action.GetName());
    if (!name || !xml_.AddElement("Action") || !xml_.SetAttribute("name", *name) ||
        !xml_.SetAttributeInt("type", 1) || !xml_.EnterElement() || !xml_.AddElement("ActionData") ||
        !xml_.EnterElement())
      return false;
    WriteImages(action, false);
    CSoundElement* sound = action.GetSound();
    const bool ownSound = !action.GetUseBKSound() && sound;
    if (!xml_.AddElement("SOUND") || !xml_.SetAttributeBool("UseNormalSound", !ownSound)) return false;
    if (ownSound) {
      std::string source;
      if (!xml_.SetAttributeBool("Loop", action.GetLoopSound()) || !SourcePathOf(*sound, source) ||
          !xml_.SetAttribute("SourcePath", source))
        return false;
    }
    return xml_.LeaveElement() && xml_.LeaveElement();
  }

  // Back-most first, so the front-most image of each container gets its highest zIndex.
  void WriteImages(const CSceneContainer& container, bool isBackground) {
    for (int i = container.RawImageCount() - 1; i >= 0; --i)
      WriteImage(*container.RawImageAt(i), isBackground);
  }

  // A failure here leaves the image out; the rest of the file is still written.
  bool WriteImage(const CSceneImage& image, bool isBackground) {
    if (!IsRuntimeImage(image)) return true;
    CImageElement* element = image.GetElement();
    const char* tag = FormatFromPath(element->GetFileName()) == kFormatJpeg ? "JPG" : "GIF";
    const CKeyFrame* first = image.KeyFrameAt(0);
    const CKeyFrame& placed = first ? *first : image.GetCurrentState();
    std::string source;
    return xml_.AddElement(tag) && xml_.SetAttribute("id", image.GetRuntimeId()) &&
           xml_.SetAttributeInt("zIndex", doc_.NextZIndex()) &&
           xml_.SetAttributeBool("visible", isBackground && image.GetCurrentState().GetVisible()) &&
           xml_.SetAttributeBool("tile", image.GetAlign() == 0) &&
           xml_.SetAttributeInt("left", placed.GetLeft()) && xml_.SetAttributeInt("top", placed.GetTop()) &&
           xml_.SetAttributeInt("width", image.GetWidth()) &&
           xml_.SetAttributeInt("height", image.GetHeight()) && SourcePathOf(*element, source) &&
           xml_.SetAttribute("SourcePath", source);
  }

  static bool SourcePathOf(CElement& element, std::string& out) {
    auto text = Utf8ToGb18030(element.GetRuntimeFileName());
    if (!text) return false;
    out = std::move(*text);
    return true;
  }

  CPelioSceneDoc& doc_;
  // The document's counter is only ever advanced; values in the file count from here,
  // which is the same as starting the counter at 0 for every file.
  CXmlDoc xml_;
};

}  // namespace

bool WriteConfigFile(CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt) {
  const std::string path = JoinPath(folder, client::kConfigFileName);
  CConfigBuilder builder(doc);
  if (builder.Build() && builder.Save(path)) return true;
  prompt.ShowMessage(FillIn(str::GenConfigFailed, path), MsgIcon::Information, MsgButtons::Ok);
  return false;
}

std::optional<std::string> BuildConfigText(CPelioSceneDoc& doc) {
  CConfigBuilder builder(doc);
  if (!builder.Build()) return std::nullopt;
  return builder.Text();
}

}  // namespace pelio
