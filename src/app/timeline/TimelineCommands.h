#pragma once
// What the timeline's buttons, menu entries and keys do to the document, and the state
// the buttons show: plain functions of the open project, so that they are tested without
// a window. Every edit acts on the last image of the current action's selection list at
// the action's current time, and none acts while that action is previewed.
#include <string_view>

namespace pelio {

class CAction;
class CPelioSceneDoc;
class CSceneImage;

namespace cmd {
inline constexpr int kKeyFrame = 32781;        // the keyframe button, and "add keyframe" in the menu
inline constexpr int kRemoveKeyFrame = 32782;  // "delete keyframe" in the menu
inline constexpr int kTween = 32792;           // the tween button, and "create tween" in the menu
inline constexpr int kDeleteTween = 32835;     // "delete tween" in the menu
}  // namespace cmd

// The button pictures by their resource numbers.
enum class ButtonPicture {
  KeyFrameAdd = 192,
  KeyFrameGrey = 193,
  TweenAdd = 194,
  TweenGrey = 195,
  TweenDelete = 196,
  KeyFrameDelete = 198,
};

struct ButtonState {
  bool enabled = false;
  ButtonPicture normal = ButtonPicture::KeyFrameGrey;
  bool hasHot = false;  // the hot picture is the coloured one of the pair
  ButtonPicture hot = ButtonPicture::KeyFrameAdd;
  std::string_view tip;
  friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

class CTimelineCommands {
 public:
  // The current action when a project is open; none otherwise.
  static CAction* Action(const CPelioSceneDoc& doc);
  // The last image of the current action's selection list.
  static CSceneImage* Target(const CPelioSceneDoc& doc);
  static bool Previewing(const CPelioSceneDoc& doc);

  // The pictures and tooltips the two buttons show before any refresh.
  static ButtonState InitialKeyFrameButton();
  static ButtonState InitialTweenButton();
  static ButtonState KeyFrameButton(const CPelioSceneDoc& doc);
  static ButtonState TweenButton(const CPelioSceneDoc& doc);

  // The keyframe button: away from time 0 removes the keyframe at the time or adds one
  // (shown at once). The tween button creates the segment's tween or deletes it.
  static bool ToggleKeyFrame(CPelioSceneDoc& doc);
  static bool ToggleTween(CPelioSceneDoc& doc);

  // Whether the grid's menu offers the entry, and running it.
  static bool IsMenuEntryOffered(const CPelioSceneDoc& doc, int id);
  static bool RunMenuEntry(CPelioSceneDoc& doc, int id);

  // A keyframe mark of image dragged from one time to another along its row: moved, or
  // copied. Refused (false, nothing recorded) onto time 0, onto another keyframe of the
  // image, past the last unit, and while the action is previewed.
  static bool DropKeyFrame(CPelioSceneDoc& doc, CSceneImage* image, int from, int to, bool copy);
  // Whether such a drop would be taken.
  static bool CanDropKeyFrame(const CPelioSceneDoc& doc, const CSceneImage* image, int from, int to,
                              bool copy);
};

}  // namespace pelio
