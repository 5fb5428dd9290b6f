/*
 * Walks the open project, collects findings in the order they are met, and lets callers act on
 * them. CheckScene runs a checker made for that one call; ConfirmSceneCheck narrows its result to
 * the errors and asks the user, and SelectFindingObject leads back from a finding to the model.
 * Findings point into the model without owning anything, so they must not outlive the document's
 * objects.
 */
#include "generation/SceneCheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "document/PelioSceneDoc.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "generation/RuntimeImages.h"
#include "generation/SceneGenerator.h"
#include "imaging/GdipImage.h"
#include "imaging/ImageFormat.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementFileFacts.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "res/Strings.h"

namespace pelio {

namespace {

class CSceneChecker {
 public:
  explicit CSceneChecker(const CPelioSceneDoc& doc) : doc_(doc) {}

  std::vector<SceneFinding> Run() {
    CheckSceneName();
    if (const CBackground* bg = doc_.GetBackground()) CheckContainerImages(*bg, true);
    if (const CActionList* list = doc_.GetActionList()) {
      for (int a = 0; a < list->RawActionCount(); ++a) {
        const CAction* action = list->RawActionAt(a);
        if (!action->IsDeleted()) CheckAction(*action);
      }
    }
    CheckLibrary();
    // A member is not moved out by a plain return, so the move saves copying the list. It also
    // leaves the checker spent: Run is meant for one call.
    return std::move(findings_);
  }

 private:
  void Add(FindingSeverity severity, const CSceneObject* object, std::string message) {
    findings_.push_back({severity, object, std::move(message)});
  }

  void CheckSceneName() {
    const CSceneInfo* info = doc_.GetSceneInfo();
    const std::string name = info ? info->GetName() : std::string();
    // Missing scene information counts as an empty name, with a null object in the finding.
    // Emptiness is tested first because IsUsableSceneFolderName rejects an empty name too and the
    // user would get the wrong message.
    if (name.empty())
      Add(FindingSeverity::Error, info, std::string(str::CheckSceneNameEmpty));
    else if (!IsUsableSceneFolderName(name))
      Add(FindingSeverity::Error, info, FillIn(str::CheckSceneNameBad, name));
  }

  void CheckAction(const CAction& action) {
    // An error and not a warning, because the config writer gives up the whole file over such a
    // name.
    if (HasControlCharacter(action.GetName()))
      Add(FindingSeverity::Error, &action, FillIn(str::CheckActionNameBad, action.GetName()));
    const int shown = CheckContainerImages(action, false);
    // An action without live images also has none shown, so this test comes first and only one of
    // the two warnings appears.
    if (LiveImageCount(action) == 0)
      Add(FindingSeverity::Warning, &action, FillIn(str::CheckActionEmpty, action.GetName()));
    else if (shown == 0)
      Add(FindingSeverity::Warning, &action, FillIn(str::CheckActionAllHidden, action.GetName()));
  }

  static int LiveImageCount(const CSceneContainer& container) {
    int n = 0;
    for (int i = 0; i < container.RawImageCount(); ++i)
      if (!container.RawImageAt(i)->IsDeleted()) ++n;
    return n;
  }

  // The findings of each live image; returns how many of them are visible at some time.
  int CheckContainerImages(const CSceneContainer& container, bool isBackground) {
    int shown = 0;
    for (int i = 0; i < container.RawImageCount(); ++i) {
      const CSceneImage* image = container.RawImageAt(i);
      if (image->IsDeleted()) continue;
      CheckImageFile(*image);
      bool visible = false, inside = false;
      Examine(*image, isBackground, visible, inside);
      if (visible) ++shown;
      // An image that never shows, or that is left out of the scene anyway, gets no warning about
      // its position.
      if (visible && !inside && IsRuntimeImage(*image))
        Add(FindingSeverity::Warning, image, FillIn(str::CheckImageOutside, image->GetName()));
    }
    return shown;
  }

  void CheckImageFile(const CSceneImage& image) {
    const CImageElement* element = image.GetElement();
    if (!element) return;
    const std::string& path = element->GetFileName();
    // The order matters: a missing file would also fail to decode, and only the first cause is
    // reported, so an image gets at most one finding here.
    if (!ElementFilePresent(*element)) {
      Add(FindingSeverity::Error, &image, FillIn(str::CheckImageFileMissing, image.GetName(), path));
    } else if (!element->GetPicture() || !element->GetPicture()->IsValid()) {
      Add(FindingSeverity::Error, &image, FillIn(str::CheckImageUndecodable, image.GetName(), path));
    } else if (!IsRuntimeImage(image)) {
      Add(FindingSeverity::Warning, &image, FillIn(str::CheckImageFormat, image.GetName(), path));
    }
  }

  // Whether the image shows at some time of its action (for the background: as it stands)
  // and whether it then overlaps the window at the design size.
  void Examine(const CSceneImage& image, bool isBackground, bool& visible, bool& inside) const {
    // The background is looked at once. For an action the last key frame time is included, and a
    // negative one is raised to 0 so that time 0 is still examined.
    const int last = isBackground ? 0 : std::max(0, image.GetLastKeyFrameTime());
    for (int t = 0; t <= last && !(visible && inside); ++t) {
      CSceneImage::Placement placed;
      if (isBackground) {
        const CKeyFrame& state = image.GetCurrentState();
        placed = {state.GetLeft(), state.GetTop(), state.GetVisible()};
      } else {
        placed = image.PlacementAt(t);
      }
      if (!placed.visible) continue;
      visible = true;
      // One visible moment inside the window is enough; later moments outside do not take it back.
      inside = inside || Overlaps(placed.left, placed.top, image.GetWidth(), image.GetHeight());
    }
  }

  bool Overlaps(int left, int top, int width, int height) const {
    // Summed in 64 bits, since left plus width can overflow an int. Touching an edge is no
    // overlap: left -100 with width 100 gives right 0, which is outside, while width 101 gives 1
    // and counts as inside.
    const long long right = static_cast<long long>(left) + width;
    const long long bottom = static_cast<long long>(top) + height;
    return width > 0 && height > 0 && right > 0 && bottom > 0 && left < doc_.GetDesignWidth() &&
           top < doc_.GetDesignHeight();
  }

  void CheckLibrary() {
    const CElementsLibrary* library = doc_.GetElementsLibrary();
    if (!library) return;
    // Adds up each library element once, however many images share it.
    std::uint64_t bytes = 0;
    const std::unordered_set<const CElement*> inUse = doc_.ElementsInUse();
    for (int i = 0; i < library->RawElementCount(); ++i) {
      const CElement* element = library->RawElementAt(i);
      if (element->IsDeleted()) continue;
      const bool used = inUse.contains(element);
      // An unused element is not copied into the scene, so neither its size nor a missing file
      // matters.
      if (!used) {
        Add(FindingSeverity::Note, element, FillIn(str::CheckUnusedElement, element->GetName()));
        continue;
      }
      // Only sounds are tested here; a missing picture is already reported for each image that
      // uses it.
      if (element->IsSound() && !ElementFilePresent(*element))
        Add(FindingSeverity::Error, element,
            FillIn(str::CheckSoundMissing, element->GetName(), element->GetFileName()));
      std::error_code ec;
      // The error_code form does not throw for a missing or unreadable file, which then adds
      // nothing to the total.
      const auto size = std::filesystem::file_size(PathFromUtf8(element->GetFileName()), ec);
      if (!ec) bytes += size;
    }
    // Exactly 10485760 bytes gives no warning. One byte more does, and the message then reads 10.0
    // MB because of rounding.
    if (bytes > kLargeSceneMediaBytes)
      Add(FindingSeverity::Warning, nullptr,
          FillIn(str::CheckMediaLarge, Format("%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0))));
  }

  const CPelioSceneDoc& doc_;
  std::vector<SceneFinding> findings_;
};

}  // namespace

// A closed document yields no findings, so ConfirmSceneCheck lets it pass without asking.
std::vector<SceneFinding> CheckScene(const CPelioSceneDoc& doc) {
  if (!doc.IsOpen()) return {};
  return CSceneChecker(doc).Run();
}

bool HasErrors(const std::vector<SceneFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const SceneFinding& f) { return f.severity == FindingSeverity::Error; });
}

void SelectFindingObject(CPelioSceneDoc& doc, const SceneFinding& finding) {
  // The check reads a const document and so stores const pointers; selecting needs the object
  // itself, from the same document passed here as changeable.
  auto* object = const_cast<CSceneObject*>(finding.object);
  // The object may have been marked deleted since the check ran, and selecting it then would be
  // wrong.
  if (!object || object->IsDeleted() || !doc.IsOpen()) return;
  const ObjectType type = object->GetType();
  if (type == ObjectType::ImageElement || type == ObjectType::SoundElement) {
    if (CElementsLibrary* library = doc.GetElementsLibrary()) library->Select(static_cast<CElement*>(object));
  } else if (type == ObjectType::SceneImage) {
    // As a click on it would: the only selected image of its container.
    auto* image = static_cast<CSceneImage*>(object);
    if (CSceneContainer* container = image->GetContainer()) container->SelectImage(image, true);
  } else {
    doc.SelectObject(object);
  }
}

bool ConfirmSceneCheck(const CPelioSceneDoc& doc, IUserPrompt& prompt) {
  const std::vector<SceneFinding> findings = CheckScene(doc);
  // Warnings and notes alone neither stop the user nor appear in the question.
  if (!HasErrors(findings)) return true;
  std::string list;
  for (const SceneFinding& f : findings) {
    if (f.severity != FindingSeverity::Error) continue;
    if (!list.empty()) list += "\n";
    list += f.message;
  }
  // Any answer other than Yes means not going on.
  return prompt.ShowMessage(FillIn(str::CheckAskGoOn, list), MsgIcon::Exclamation, MsgButtons::YesNo) ==
         MsgAnswer::Yes;
}

}  // namespace pelio
