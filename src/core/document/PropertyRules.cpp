/*
 * Turns raw page input into model changes in two stages: text functions that touch no model give a
 * cleaned name or a bounded int, and the commit functions check limits before calling the model's
 * setters. Selection decides the target where none is passed in, as for the container's sound.
 * Changes made of several setter calls, or of an import and a setter, run inside an undo group.
 * The coordinate diagram's arithmetic works on a copy of the rectangle, one axis at a time, and
 * changes no object.
 */
#include "document/PropertyRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/PelioSceneDoc.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "model/Action.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "model/UndoGroup.h"
#include "res/Strings.h"

namespace pelio {

namespace {

// The casts rest on the type tag, so it is tested before each one. An image leads to its
// container, and an image of the background, or one without a container, gives null.
const CAction* ActionOf(const CSceneObject* target) {
  if (!target) return nullptr;
  if (target->GetType() == ObjectType::Action) return static_cast<const CAction*>(target);
  if (target->GetType() != ObjectType::SceneImage) return nullptr;
  const CSceneContainer* container = static_cast<const CSceneImage*>(target)->GetContainer();
  return container && container->GetType() == ObjectType::Action ? static_cast<const CAction*>(container)
                                                                 : nullptr;
}

// One axis of the window-resize rule on [lo, hi): stretch grows the far edge, anchor 1
// keeps the far distance, anchor 2 keeps the centre at the same proportion.
void FollowAxis(int& lo, int& hi, bool stretch, int anchor, int oldSize, int newSize) {
  // Also keeps the division by oldSize below from seeing zero; the edges then come back exactly as
  // given.
  if (newSize == oldSize || oldSize <= 0) return;
  const long long delta = static_cast<long long>(newSize) - oldSize;
  // Converting an out-of-range floating value to int is undefined, so the value is clamped first.
  auto fit = [](long double v) {
    constexpr long double lim = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, -lim, lim));
  };
  // Stretch wins over the anchor, and an anchor other than 1 or 2 leaves both edges where they
  // are.
  if (stretch) {
    hi = fit(static_cast<long double>(hi) + delta);
  } else if (anchor == 1) {
    lo = fit(static_cast<long double>(lo) + delta);
    hi = fit(static_cast<long double>(hi) + delta);
  } else if (anchor == 2) {
    // With lo 100, hi 200 and a window going from 400 to 800, half is 50 and the centre 150; moved
    // is 150 * 800 / 400 - 50 = 250, and the edges become 250 and 350. The length stays 100. hi is
    // computed first because it needs the old lo.
    const int half = static_cast<int>((static_cast<long long>(hi) - lo) / 2);
    const long double centre = static_cast<long double>(lo) + half;
    const int moved = fit(std::trunc(centre * newSize / oldSize - half));
    hi = fit(static_cast<long double>(hi) + (static_cast<long double>(moved) - lo));
    lo = moved;
  }
  // A shrinking window can push hi past lo: 10 to 60 stretched by -100 would end at -40, and
  // becomes 10 to 11.
  if (static_cast<long long>(hi) - lo <= 0) hi = lo + 1;
}

void Tell(CPelioSceneDoc& doc, const std::string& text) {
  if (IUserPrompt* prompt = doc.GetUserPrompt()) prompt->ShowMessage(text, MsgIcon::None, MsgButtons::Ok);
}

}  // namespace

// Stricter than CleanSceneName, which keeps dots inside a name: here a dot is swallowed wherever
// it is typed.
bool IsSwallowedSceneNameKey(char32_t c) {
  return c == U'.' || IsForbiddenInFolderName(c);
}

// Blank text gives nullopt, while text with nothing usable left gives an empty string, and
// CommitSceneName treats the two differently. "..a.b." becomes "a.b" and "..." becomes empty.
std::optional<std::string> CleanSceneName(std::string_view typed) {
  const std::string trimmed = TrimBlanks(typed);
  if (trimmed.empty()) return std::nullopt;
  std::string name;
  // Without the cast, a byte above 127 could be sign-extended into a huge character code where
  // char is signed.
  for (char c : trimmed)
    if (!IsForbiddenInFolderName(static_cast<unsigned char>(c))) name += c;
  // Dots are stripped after the forbidden characters, since removing those can leave a dot at
  // either end.
  const size_t first = name.find_first_not_of('.');
  if (first == std::string::npos) return std::string();
  const size_t last = name.find_last_not_of('.');
  return name.substr(first, last - first + 1);
}

std::optional<std::string> TrimmedName(std::string_view typed) {
  std::string name = TrimBlanks(typed);
  if (name.empty()) return std::nullopt;
  return name;
}

// Accepts blanks around the number and one leading sign, with minus only for the Signed kind; an
// unsigned "-5" fails in the digit loop as not a number.
NumberInput ParseNumberField(std::string_view text, NumberKind kind, int max) {
  NumberInput out;
  const std::string s = TrimBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || (s[i] == '-' && kind == NumberKind::Signed))) negative = s[i++] == '-';
  const std::string_view notNumber =
      kind == NumberKind::Signed ? str::PropsNotInteger : str::PropsNotUnsigned;
  // Catches blank text as well as a sign with no digits.
  if (i == s.size()) {
    out.message = std::string(notNumber);
    return out;
  }
  // Growth stops once max is passed, so the sum stays within max * 10 + 9 and cannot overflow.
  // With max 50, "1234" stops at 123. The loop still checks the remaining characters, so "1234x"
  // is reported as not a number rather than too large.
  long long magnitude = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') {
      out.message = std::string(notNumber);
      return out;
    }
    // Past the cap the exact size no longer matters, only that it is too large.
    if (magnitude <= max) magnitude = magnitude * 10 + (s[i] - '0');
  }
  if (magnitude > max) {
    out.message = FillIn(str::PropsNumberTooLarge, std::to_string(max));
    return out;
  }
  out.value = static_cast<int>(negative ? -magnitude : magnitude);
  return out;
}

bool IsHeldOffByPreview(const CSceneObject* target) {
  const CAction* action = ActionOf(target);
  return action && action->IsPlaying();
}

// Text that cleans to an empty name, such as "...", is still stored, yet the result is false; only
// blank text leaves the model untouched.
bool CommitSceneName(CSceneInfo& info, std::string_view typed) {
  std::optional<std::string> name = CleanSceneName(typed);
  if (!name) return false;
  info.SetName(*name);
  return !name->empty();
}

bool CommitObjectName(CSceneObject& object, std::string_view typed) {
  std::optional<std::string> name = TrimmedName(typed);
  if (!name) return false;
  object.SetName(*name);
  return true;
}

bool CommitImageSize(CSceneImage& image, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxPageSize || height > kMaxPageSize) return false;
  const Rect r = image.GetViewRect();
  image.SetRect(r.left, r.top, width, height);
  return true;
}

// The lower limit is tested only on the value just edited, the upper one on both, so a small value
// in the other field does not block this edit.
bool CommitMinSize(CBackground& background, int width, int height, int editedValue) {
  if (editedValue < kMinDesignLimit || width > kMaxPageSize || height > kMaxPageSize) return false;
  background.SetMinSize(width, height);
  return true;
}

bool CommitDesignSize(CPelioSceneDoc& doc, int width, int height, bool widthEdited) {
  const CBackground* background = doc.GetBackground();
  if (!background || width > kMaxPageSize || height > kMaxPageSize) return false;
  // Only the edited side is held to its minimum: with a minimum of 300 by 200, editing the width
  // to 320 passes even while the height is 150.
  if (widthEdited ? width < background->GetMinWidth() : height < background->GetMinHeight()) return false;
  doc.SetDesignSize(width, height);
  return true;
}

// The order here must match the indexes in CommitColors.
BackgroundColors ColorsOf(const CBackground& b) {
  return {b.GetBKColor(),  b.GetFriendColor(),  b.GetSelfColor(),
          b.GetMsgColor(), b.GetSysLinkColor(), b.GetSysMsgColor()};
}

void CommitColors(CBackground& background, const BackgroundColors& colors) {
  CUndoGroup group(background.GetHost());
  background.SetBKColor(colors[0]);
  background.SetFriendColor(colors[1]);
  background.SetSelfColor(colors[2]);
  background.SetMsgColor(colors[3]);
  background.SetSysLinkColor(colors[4]);
  background.SetSysMsgColor(colors[5]);
}

bool ChooseContainerSound(CPelioSceneDoc& doc) {
  CElementsLibrary* library = doc.GetElementsLibrary();
  IUserPrompt* prompt = doc.GetUserPrompt();
  CSceneObject* current = doc.GetCurrentObject();
  if (!doc.IsOpen() || !library || !prompt || !current) return false;
  CSceneContainer* container = nullptr;
  // A selected image stands for its container, so the sound goes to the action or background that
  // holds it.
  switch (current->GetType()) {
    case ObjectType::Background:
    case ObjectType::Action:
      container = static_cast<CSceneContainer*>(current);
      break;
    case ObjectType::SceneImage:
      container = static_cast<CSceneImage*>(current)->GetContainer();
      break;
    default:
      return false;
  }
  if (!container) return false;
  FileChoice choice;
  choice.filter = std::string(str::SoundFileFilter);
  choice.mustExist = true;
  const std::optional<std::string> path = prompt->ChooseOpenFile(choice);
  if (!path) return false;
  // Anything else would be imported as a picture and become the container's sound.
  if (!CElementsLibrary::IsSoundPath(*path)) {
    Tell(doc, FillIn(str::InvalidSoundFile, *path));
    return false;
  }
  // Opened only after the dialog and the path check, and it spans both the import and the
  // assignment.
  CUndoGroup group(&doc);
  CElement* element = library->Import(*path);
  // The path test does not prove that the import worked; the cast to CSoundElement below relies on
  // this check.
  if (!element || !element->IsSound()) {
    // Ends the group before the message, so that none is open while the user reads it.
    group.End();
    Tell(doc, FillIn(str::InvalidSoundFile, *path));
    return false;
  }
  container->SetSound(static_cast<CSoundElement*>(element));
  return true;
}

Rect RectInWindow(Rect r, const WindowFollow& follow, int oldWidth, int oldHeight, int width, int height) {
  FollowAxis(r.left, r.right, follow.horiStretch, follow.horiAnchor, oldWidth, width);
  FollowAxis(r.top, r.bottom, follow.vertStretch, follow.vertAnchor, oldHeight, height);
  return r;
}

}  // namespace pelio
