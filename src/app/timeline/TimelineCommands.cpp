/*
 * Decides what the keyframe and tween buttons show, and carries out their edits, those of the menu
 * and the drop of a dragged keyframe. Nothing is remembered between calls: EditTarget gathers the
 * action, the last selected image and the current time from the document each time. During a
 * preview it comes back empty, which blocks the edits and leaves the buttons in their initial
 * state. An edit repeats the test behind its button or menu entry before it changes the image.
 */
#include "timeline/TimelineCommands.h"

#include "document/PelioSceneDoc.h"
#include "model/Action.h"
#include "model/SceneImage.h"
#include "res/Strings.h"
#include "shell/DocCommands.h"

namespace pelio {

namespace {

// The action and image every edit acts on, with the action's time; none while previewed.
struct EditScope {
  CAction* action = nullptr;
  CSceneImage* image = nullptr;
  int time = 0;
  // Testing the image is enough: Target finds one only through an action, so a set image means
  // that the action and time are set too.
  explicit operator bool() const { return image != nullptr; }
};

EditScope EditTarget(const CPelioSceneDoc& doc) {
  EditScope t;
  if (CTimelineCommands::Previewing(doc)) return t;
  t.action = CTimelineCommands::Action(doc);
  t.image = CTimelineCommands::Target(doc);
  if (t.action) t.time = t.action->CurrentTime();
  return t;
}

}  // namespace

CAction* CTimelineCommands::Action(const CPelioSceneDoc& doc) {
  return doc.IsOpen() ? doc.GetCurrentAction() : nullptr;
}

CSceneImage* CTimelineCommands::Target(const CPelioSceneDoc& doc) {
  const CAction* action = Action(doc);
  if (!action || action->GetSelection().empty()) return nullptr;
  CSceneImage* image = action->GetSelection().back();
  return image->IsDeleted() ? nullptr : image;
}

bool CTimelineCommands::Previewing(const CPelioSceneDoc& doc) {
  return CDocCommands::IsPreviewRunning(doc);
}

ButtonState CTimelineCommands::InitialKeyFrameButton() {
  return {false, ButtonPicture::KeyFrameGrey, true, ButtonPicture::KeyFrameAdd, str::TimelineKeyFrameTip};
}

ButtonState CTimelineCommands::InitialTweenButton() {
  return {false, ButtonPicture::TweenGrey, true, ButtonPicture::TweenAdd, str::TimelineTweenTip};
}

ButtonState CTimelineCommands::KeyFrameButton(const CPelioSceneDoc& doc) {
  ButtonState s = InitialKeyFrameButton();
  const EditScope t = EditTarget(doc);
  // Time 0 has no toggle, so the button stays grey there. At time 40 it offers to delete if the
  // image has a keyframe at 40, and to add one if not.
  if (!t || t.time == 0) return s;
  s.enabled = true;
  s.hasHot = false;
  if (t.image->HasKeyFrameAt(t.time)) {
    s.normal = ButtonPicture::KeyFrameDelete;
    s.tip = str::TimelineDeleteKeyFrameTip;
  } else {
    s.normal = ButtonPicture::KeyFrameAdd;
    s.tip = str::TimelineAddKeyFrameTip;
  }
  return s;
}

ButtonState CTimelineCommands::TweenButton(const CPelioSceneDoc& doc) {
  ButtonState s = InitialTweenButton();
  const EditScope t = EditTarget(doc);
  if (!t) return s;
  // Creating is tested before deleting, in the same order as in ToggleTween, so a click does what
  // the button shows. Time 0 is not ruled out for tweens here.
  if (t.image->CanCreateTween(t.time)) {
    s = {true, ButtonPicture::TweenAdd, false, ButtonPicture::TweenAdd, str::TimelineCreateTweenTip};
  } else if (t.image->CanDeleteTween(t.time)) {
    s = {true, ButtonPicture::TweenDelete, false, ButtonPicture::TweenAdd, str::TimelineDeleteTweenTip};
  }
  return s;
}

bool CTimelineCommands::ToggleKeyFrame(CPelioSceneDoc& doc) {
  const EditScope t = EditTarget(doc);
  if (!t || t.time == 0) return false;
  // Both ways go through RunMenuEntry, so a keyframe added by the button is evaluated just as one
  // added from the menu.
  if (t.image->HasKeyFrameAt(t.time)) return RunMenuEntry(doc, cmd::kRemoveKeyFrame);
  return RunMenuEntry(doc, cmd::kKeyFrame);
}

bool CTimelineCommands::ToggleTween(CPelioSceneDoc& doc) {
  const EditScope t = EditTarget(doc);
  if (!t) return false;
  if (t.image->CanCreateTween(t.time)) return t.image->CreateTween(t.time);
  if (t.image->CanDeleteTween(t.time)) return t.image->DeleteTween(t.time);
  return false;
}

bool CTimelineCommands::IsMenuEntryOffered(const CPelioSceneDoc& doc, int id) {
  const EditScope t = EditTarget(doc);
  if (!t) return false;
  switch (id) {
    case cmd::kKeyFrame:
      return t.time != 0 && !t.image->HasKeyFrameAt(t.time);
    case cmd::kRemoveKeyFrame:
      return t.time != 0 && t.image->HasKeyFrameAt(t.time);
    case cmd::kTween:
      return t.image->CanCreateTween(t.time);
    case cmd::kDeleteTween:
      return t.image->CanDeleteTween(t.time);
    default:
      return false;
  }
}

bool CTimelineCommands::RunMenuEntry(CPelioSceneDoc& doc, int id) {
  // The state can have changed since the menu was built, so the offer is tested again. Passing the
  // test also means there is an image, which is why the target below is used without a check.
  if (!IsMenuEntryOffered(doc, id)) return false;
  const EditScope t = EditTarget(doc);
  switch (id) {
    case cmd::kKeyFrame:
      if (!t.image->AddKeyFrame(t.time)) return false;
      // What the image shows must come from its keyframes, or the next edit at this time
      // would write a stale state into them.
      t.image->EvaluateAt(t.time);
      return true;
    case cmd::kRemoveKeyFrame:
      return t.image->RemoveKeyFrame(t.time);
    case cmd::kTween:
      return t.image->CreateTween(t.time);
    case cmd::kDeleteTween:
      return t.image->DeleteTween(t.time);
    default:
      return false;
  }
}

// The image comes from the drag and need not be the selected one, but it must belong to the
// current action. The new time must lie from 1 to kTimeUnits - 1 and be free, so a drop does not
// replace another keyframe. From 0 to 30 only a copy is allowed; from 30 to 0 neither a move nor a
// copy is.
bool CTimelineCommands::CanDropKeyFrame(const CPelioSceneDoc& doc, const CSceneImage* image, int from, int to,
                                        bool copy) {
  const EditScope t = EditTarget(doc);
  if (!t.action || !image || image->IsDeleted() || image->GetContainer() != t.action) return false;
  if (from == to || to <= 0 || to >= kTimeUnits || !image->HasKeyFrameAt(from) || image->HasKeyFrameAt(to))
    return false;
  // The keyframe at time 0 stays where it is; only a copy of it can be made.
  return copy || from != 0;
}

bool CTimelineCommands::DropKeyFrame(CPelioSceneDoc& doc, CSceneImage* image, int from, int to, bool copy) {
  if (!CanDropKeyFrame(doc, image, from, to, copy)) return false;
  return copy ? image->CopyKeyFrame(from, to) != nullptr : image->MoveKeyFrame(from, to);
}

}  // namespace pelio
