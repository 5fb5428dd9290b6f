#pragma once
// What the property pages accept and how one page edit reaches the model, apart from the
// widgets and keys that carry it: cleaned names, bounded numbers, the design-size limits,
// the hold-off during a preview and a container's sound chosen from a file. Every commit
// returns false when the value was refused; the page then shows the model's value again.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "env/Geometry.h"

namespace pelio {

class CAction;
class CBackground;
class CPelioSceneDoc;
class CSceneImage;
class CSceneInfo;
class CSceneObject;

// Sizes typed on a page stop where pictures stop loading: larger ones only ask the canvas
// for buffers of gigabytes.
inline constexpr int kMaxPageSize = 16384;
// The smallest minimum size of the design area.
inline constexpr int kMinDesignLimit = 50;
// A time unit longer than this is surely a typing slip; it also keeps sums in range.
inline constexpr int kMaxAnimationInterval = 1000000;

// --- typed text -------------------------------------------------------------------------

// Characters the scene-name edit swallows as they are typed.
bool IsSwallowedSceneNameKey(char32_t c);
// The scene name a typed text sets: nothing when it is blank; otherwise without leading
// and trailing dots and without the characters a folder name cannot hold (possibly empty).
std::optional<std::string> CleanSceneName(std::string_view typed);
// An action's or image's name: trimmed; nothing when blank.
std::optional<std::string> TrimmedName(std::string_view typed);

enum class NumberKind { Unsigned, Signed };
// A typed number: its value, or the message that tells why it was refused (not a number
// of the kind, or beyond max in magnitude).
struct NumberInput {
  std::optional<int> value;
  std::string message;
};
NumberInput ParseNumberField(std::string_view text, NumberKind kind, int max);

// --- preview ---------------------------------------------------------------------------

// True while the target is an action being previewed, or an image of one: its edits wait.
bool IsHeldOffByPreview(const CSceneObject* target);

// --- commits ---------------------------------------------------------------------------

bool CommitSceneName(CSceneInfo& info, std::string_view typed);
bool CommitObjectName(CSceneObject& object, std::string_view typed);
// A new width or height of the image, its position kept.
bool CommitImageSize(CSceneImage& image, int width, int height);
// The minimum size: refused when the edited value is below the limit.
bool CommitMinSize(CBackground& background, int width, int height, int editedValue);
// The design size: refused when the edited value is below its minimum.
bool CommitDesignSize(CPelioSceneDoc& doc, int width, int height, bool widthEdited);

// The six colours in the page's order: background, friend caption, self caption, chat
// message, system message with request, ordinary system message.
using BackgroundColors = std::array<uint32_t, 6>;
BackgroundColors ColorsOf(const CBackground& background);
void CommitColors(CBackground& background, const BackgroundColors& colors);

// Choosing the current container's sound from a file (one undo step); false when nothing
// was set. A file that is not a sound is refused with the invalid-sound message.
bool ChooseContainerSound(CPelioSceneDoc& doc);

// --- the coordinate diagram ---------------------------------------------------------------

// Where an image's rectangle lies in a chat window of another size, by the stretch flags
// and anchors that hold at the time shown.
struct WindowFollow {
  bool horiStretch = false;
  int horiAnchor = 0;
  bool vertStretch = false;
  int vertAnchor = 0;
};
Rect RectInWindow(Rect r, const WindowFollow& follow, int oldWidth, int oldHeight, int width, int height);

}  // namespace pelio
