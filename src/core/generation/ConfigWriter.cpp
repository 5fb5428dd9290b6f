/*
 * Builds the scene description as one XML text in memory and puts it on disk only once the whole
 * text is built, so a failed build leaves an existing file alone. A builder serves one text: Build
 * walks the background, then the live actions, and Save or Text hand on the result. A false from
 * the sound or action writers travels up and fails the build, while the results of single images
 * are dropped. Building draws on the document's z-index counter, which is why even BuildConfigText
 * needs a document it can change.
 */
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
#include "xml/XmlTextWriter.h"

namespace pelio {

namespace {

class CConfigBuilder {
 public:
  // Written in one pass, in the layout the XML engine gives a document built element by
  // element; the declaration is where a new file starts.
  explicit CConfigBuilder(CPelioSceneDoc& doc)
      : doc_(doc),
        xml_("<?xml version=\"1.0\" encoding=\"" + std::string(client::kDeclaredEncoding) + "\"?>") {
    doc_.ResetZIndexCounter();
  }

  // Call once, before Save or Text. After a false the text may end where the failure happened,
  // with elements still open, and must not be used.
  bool Build() {
    std::string guid;
    xml_.Open("theme");
    xml_.AttributeInt("ver", 1);
    if (!MakeGuidText(guid)) return false;
    xml_.Attribute("GUID", guid);
    if (!WriteScene()) return false;
    xml_.Close();
    // A text of exactly the maximum length still passes; one byte more fails the build.
    return xml_.Text().size() <= CXmlDoc::kMaxTextLength;
  }

  bool Save(const std::string& path) const { return CXmlDoc::SaveTextToFile(path, xml_.Text()); }
  const std::string& Text() const { return xml_.Text(); }

 private:
  bool WriteScene() {
    const CBackground* bg = doc_.GetBackground();
    if (!bg) return false;
    xml_.Open("Scene");
    xml_.AttributeInt("Type", 1);
    xml_.AttributeColor("BackGroupColor", bg->GetBKColor());
    xml_.AttributeColor("FriendCaptionColor", bg->GetFriendColor());
    xml_.AttributeColor("MineCaptionColor", bg->GetSelfColor());
    xml_.AttributeColor("MsgTextColor", bg->GetMsgColor());
    xml_.AttributeColor("SystemRequestColor", bg->GetSysLinkColor());
    xml_.AttributeColor("SystemResultColor", bg->GetSysMsgColor());
    if (!WriteNormal(*bg)) return false;
    // One live action that cannot be written fails the whole file, whereas a missing action list
    // just gives a scene without actions.
    if (const CActionList* list = doc_.GetActionList()) {
      for (int i = 0; i < list->RawActionCount(); ++i) {
        const CAction* action = list->RawActionAt(i);
        if (!action->IsDeleted() && !WriteAction(*action)) return false;
      }
    }
    xml_.Close();
    return true;
  }

  bool WriteNormal(const CBackground& bg) {
    xml_.Open("Normal");
    // The background draws its z-index values before any action does, so its images are numbered
    // below those of the actions.
    WriteImages(bg, true);
    if (CSoundElement* sound = bg.GetSound()) {
      std::string source;
      xml_.Open("SOUND");
      xml_.AttributeBool("Loop", bg.GetLoopSound());
      if (!SourcePathOf(*sound, source)) return false;
      xml_.Attribute("SourcePath", source);
      xml_.Close();
    }
    xml_.Close();
    return true;
  }

  bool WriteAction(const CAction& action) {
    // XML cannot carry a control character, not even escaped.
    auto name = HasControlCharacter(action.GetName()) ? std::nullopt : Utf8ToGb18030(action.GetName());
    // A name that cannot be converted ends the build just as one with a control character does.
    if (!name) return false;
    xml_.Open("Action");
    xml_.Attribute("name", *name);
    xml_.AttributeInt("type", 1);
    xml_.Open("ActionData");
    WriteImages(action, false);
    CSoundElement* sound = action.GetSound();
    // An own sound needs both the flag off and a sound present. With the flag off but no sound,
    // UseNormalSound is still written as true and no SourcePath follows.
    const bool ownSound = !action.GetUseBKSound() && sound;
    xml_.Open("SOUND");
    xml_.AttributeBool("UseNormalSound", !ownSound);
    if (ownSound) {
      std::string source;
      xml_.AttributeBool("Loop", action.GetLoopSound());
      if (!SourcePathOf(*sound, source)) return false;
      xml_.Attribute("SourcePath", source);
    }
    xml_.Close();
    xml_.Close();
    xml_.Close();
    return true;
  }

  // Back-most first, so the front-most image of each container gets its highest zIndex.
  void WriteImages(const CSceneContainer& container, bool isBackground) {
    // With three images the order is 2, 1, 0, so index 0 draws the last value.
    for (int i = container.RawImageCount() - 1; i >= 0; --i)
      WriteImage(*container.RawImageAt(i), isBackground);
  }

  // A failure here leaves the image out; the rest of the file is still written.
  bool WriteImage(const CSceneImage& image, bool isBackground) {
    // Skipping here uses up no z-index value, and it guarantees the element that the lines below
    // dereference without a check.
    if (!IsRuntimeImage(image)) return true;
    CImageElement* element = image.GetElement();
    // A client format other than JPEG goes under the GIF tag.
    const char* tag = FormatFromPath(element->GetFileName()) == kFormatJpeg ? "JPG" : "GIF";
    const CKeyFrame* first = image.KeyFrameAt(0);
    // The starting place comes from the first key frame; the current state stands in only when
    // there is none.
    const CKeyFrame& placed = first ? *first : image.GetCurrentState();
    std::string source;
    xml_.Open(tag);
    xml_.Attribute("id", image.GetRuntimeId());
    xml_.AttributeInt("zIndex", doc_.NextZIndex());
    // Images of an action are written as invisible whatever their state. For the background the
    // flag comes from the current state, even when the position came from a key frame.
    xml_.AttributeBool("visible", isBackground && image.GetCurrentState().GetVisible());
    xml_.AttributeBool("tile", image.GetAlign() == 0);
    xml_.AttributeInt("left", placed.GetLeft());
    xml_.AttributeInt("top", placed.GetTop());
    xml_.AttributeInt("width", image.GetWidth());
    xml_.AttributeInt("height", image.GetHeight());
    const bool ok = SourcePathOf(*element, source);
    if (ok) xml_.Attribute("SourcePath", source);
    xml_.Close();
    return ok;
  }

  // Uses the runtime file name, which the generator also uses for the copied media, so the two
  // agree. On failure out is left untouched.
  static bool SourcePathOf(CElement& element, std::string& out) {
    auto text = Utf8ToGb18030(element.GetRuntimeFileName());
    if (!text) return false;
    out = std::move(*text);
    return true;
  }

  CPelioSceneDoc& doc_;
  // The document's counter is only ever advanced; values in the file count from here,
  // which is the same as starting the counter at 0 for every file.
  CXmlTextWriter xml_;
};

}  // namespace

bool SaveConfigFile(CPelioSceneDoc& doc, const std::string& folder) {
  CConfigBuilder builder(doc);
  return builder.Build() && builder.Save(JoinPath(folder, client::kConfigFileName));
}

// Joins the path exactly as SaveConfigFile does, so the message names the file that was to be
// written.
void ShowConfigFailed(IUserPrompt& prompt, const std::string& folder) {
  prompt.ShowMessage(FillIn(str::GenConfigFailed, JoinPath(folder, client::kConfigFileName)),
                     MsgIcon::Information, MsgButtons::Ok);
}

bool WriteConfigFile(CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt) {
  if (SaveConfigFile(doc, folder)) return true;
  ShowConfigFailed(prompt, folder);
  return false;
}

std::optional<std::string> BuildConfigText(CPelioSceneDoc& doc) {
  CConfigBuilder builder(doc);
  if (!builder.Build()) return std::nullopt;
  return builder.Text();
}

}  // namespace pelio
