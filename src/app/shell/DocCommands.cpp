/*
 * Takes snapshots of the open project for the enable rules, checks a project file before it is
 * opened, and turns command ids into calls on the document. FillState reads the document and
 * writes only into the caller's CommandState, while Run and its helper DeleteByFocus act on the
 * same document. Both sides find the image to work on through LastSelectedImage, so a keyframe
 * delete is enabled for the same image it later changes. Generating and packing pass through a
 * scene check and a question to the user before the long work starts, and a refusal at either step
 * ends the command with false.
 */
#include "shell/DocCommands.h"

#include <optional>
#include <string>

#include "document/PelioSceneDoc.h"
#include "document/UndoManager.h"
#include "env/FileOps.h"
#include "env/TextEncoding.h"
#include "env/UserPrompt.h"
#include "generation/SceneCheck.h"
#include "generation/SceneGenerator.h"
#include "generation/ScenePackager.h"
#include "model/ActionList.h"
#include "model/ElementsLibrary.h"
#include "model/SceneImage.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/WorkProgressDlg.h"
#include "xml/XmlDoc.h"

namespace pelio {

// The open test comes first because FillState calls this before its own early return, so it also
// runs with no project open.
bool CDocCommands::IsPreviewRunning(const CPelioSceneDoc& doc) {
  if (!doc.IsOpen()) return false;
  const CAction* action = doc.GetCurrentAction();
  return action && action->IsPlaying();
}

// The empty test must stay ahead of back(), which is undefined on an empty list.
CSceneImage* CDocCommands::LastSelectedImage(const CPelioSceneDoc& doc) {
  const CSceneContainer* container = doc.GetCurrentContainer();
  if (!container || container->GetSelection().empty()) return nullptr;
  return container->GetSelection().back();
}

// Most fields are written only when the object they describe exists, and nothing is reset. The
// caller therefore has to pass a freshly made state, or values from an earlier project would
// remain.
void CDocCommands::FillState(CommandState& s) const {
  s.open = doc_.IsOpen();
  s.modified = doc_.IsModified();
  s.previewRunning = IsPreviewRunning(doc_);
  if (!s.open) return;
  if (const CUndoManager* undo = doc_.GetUndoManager()) {
    s.canUndo = undo->CanUndo();
    s.canRedo = undo->CanRedo();
  }
  if (const CSceneObject* current = doc_.GetCurrentObject()) {
    switch (current->GetType()) {
      case ObjectType::SceneInfo:
        s.selection = SelectionKind::Scene;
        break;
      case ObjectType::Action:
        s.selection = SelectionKind::Action;
        break;
      case ObjectType::Background:
        s.selection = SelectionKind::Background;
        break;
      case ObjectType::SceneImage:
        s.selection = SelectionKind::Image;
        break;
      default:
        break;
    }
  }
  if (const CElementsLibrary* library = doc_.GetElementsLibrary()) {
    s.hasLibrary = true;
    s.libraryHasLiveElement = library->ElementCount() > 0;
    const CElement* selected = library->GetSelected();
    s.librarySelectedElement = selected && !selected->IsDeleted();
  }
  const CSceneImage* last = LastSelectedImage(doc_);
  if (const CSceneContainer* container = doc_.GetCurrentContainer(); container && last) {
    // With three images, index 0 is frontmost, index 2 is rearmost and index 1 is neither. A
    // single image is both, since 0 is also ImageCount() - 1. A negative index sets both flags
    // too, so an image without a place in the container counts as unable to move either way.
    const int index = container->IndexOfImage(last);
    s.imageIsFrontmost = index <= 0;
    s.imageIsRearmost = index < 0 || index == container->ImageCount() - 1;
  } else {
    // Nothing the stacking commands could move.
    s.imageIsFrontmost = s.imageIsRearmost = true;
  }
  if (const CAction* action = doc_.GetCurrentAction()) {
    s.hasCurrentAction = true;
    s.currentActionHasLiveImage = action->ImageCount() > 0;
    s.currentActionHasLastImage = last != nullptr;
    s.currentTime = action->CurrentTime();
    s.keyFrameAtCurrentTime = last && last->HasKeyFrameAt(action->CurrentTime());
  }
}

std::optional<CXmlDoc> CDocCommands::CheckProjectFile(const std::string& path, IUserPrompt& prompt) {
  std::string bytes;
  const ReadResult read = ReadWholeFile(path, bytes);
  // Stays empty when the read fails, so a failed read, a failed decoding and a failed parse all
  // reach the one message below.
  std::optional<std::string> text;
  if (read == ReadResult::Ok) text = DecodeOwnedFileText(std::move(bytes));
  std::optional<CXmlDoc> xml(std::in_place);
  if (text && xml->SetDocText(std::move(*text))) return xml;
  // read can still be Ok here, when the bytes arrived but did not decode or parse; the last
  // argument supplies the bad-project text.
  prompt.ShowMessage(ReadFailureMessage(read, path, kMaxTextFileBytes, str::ShellBadProjectFile),
                     MsgIcon::Exclamation, MsgButtons::Ok);
  return std::nullopt;
}

bool CDocCommands::Run(int id, FocusArea focus) {
  // New has a switch of its own because it must work with no project open; every id in the second
  // switch needs one.
  switch (id) {
    case cmd::kNew:
      return doc_.NewProject();
    default:
      break;
  }
  if (!doc_.IsOpen()) return false;
  switch (id) {
    case cmd::kClose:
      return doc_.CloseProject();
    case cmd::kSave:
      return doc_.DoFileSave();
    case cmd::kSaveAs:
      return doc_.DoSaveAs();
    case cmd::kImport:
      doc_.ImportToLibrary(true);
      return true;
    case cmd::kImportImages:
      doc_.ImportToLibrary(false);
      return true;
    case cmd::kAddImage:
      doc_.AddImages();
      return true;
    case cmd::kAddSound:
      doc_.AddSound();
      return true;
    case cmd::kAddMedia:
      doc_.AddImagesOrSounds();
      return true;
    case cmd::kReloadAll:
      if (CElementsLibrary* library = doc_.GetElementsLibrary()) library->ReloadAll();
      return true;
    case cmd::kUndo:
      doc_.UndoStep();
      return true;
    case cmd::kRedo:
      doc_.RedoStep();
      return true;
    case cmd::kDelete:
      return DeleteByFocus(focus);
    case cmd::kUp:
      return doc_.MoveForward();
    case cmd::kDown:
      return doc_.MoveBackward();
    case cmd::kFront:
      return doc_.BringToFront();
    case cmd::kBack:
      return doc_.SendToBack();
    case cmd::kAddAction: {
      CAction* action = doc_.GetActionList()->AddAction();
      if (action) doc_.SelectObject(action);
      return action != nullptr;
    }
    case cmd::kDeleteAction: {
      CSceneObject* current = doc_.GetCurrentObject();
      // The type test is what makes the static_cast below valid. It also means that a selected
      // image inside an action does not lead to the action being deleted.
      if (!current || current->GetType() != ObjectType::Action) return false;
      return doc_.GetActionList()->DeleteAction(static_cast<CAction*>(current));
    }
    case cmd::kPreview: {
      CAction* action = doc_.GetCurrentAction();
      if (!action) return false;
      action->SetPlaying(!action->IsPlaying());
      return true;
    }
    // What the check finds to be errors is shown before anything is written.
    // The questions come first; the copying and compressing run away from the window.
    case cmd::kGenerate: {
      if (!ConfirmSceneCheck(doc_, prompt_)) return false;
      // An empty target makes the && below stop before any work starts. The lambda holds target by
      // reference and reports through the prompt it is handed, not through prompt_.
      const std::optional<SceneTarget> target = ChooseSceneTarget(doc_, prompt_, std::nullopt);
      return target && RunWithProgress(progressOwner_, prompt_, [&](IUserPrompt& worker) {
               return BuildScene(doc_, worker, *target, true);
             });
    }
    case cmd::kPack: {
      if (!ConfirmSceneCheck(doc_, prompt_)) return false;
      const std::optional<std::string> package = ChoosePackageFile(doc_, prompt_);
      return package && RunWithProgress(progressOwner_, prompt_, [&](IUserPrompt& worker) {
               return WritePackage(doc_, worker, *package);
             });
    }
    default:
      return false;
  }
}

// Without a current object kind is None, which fails the type tests below. The elements bar
// ignores kind and goes by the library's own selection.
bool CDocCommands::DeleteByFocus(FocusArea focus) {
  const CSceneObject* current = doc_.GetCurrentObject();
  const ObjectType kind = current ? current->GetType() : ObjectType::None;
  switch (focus) {
    case FocusArea::ElementsBar: {
      CElementsLibrary* library = doc_.GetElementsLibrary();
      CElement* selected = library ? library->GetSelected() : nullptr;
      return selected && library->Delete(selected);
    }
    case FocusArea::ComponentsBar:
      if (kind != ObjectType::Action && kind != ObjectType::SceneImage) return false;
      doc_.DeleteCurrent();
      return true;
    // Narrower than the components bar: with an action selected, Delete does nothing here and
    // returns false.
    case FocusArea::LayerList:
    case FocusArea::Canvas:
      if (kind != ObjectType::SceneImage) return false;
      doc_.DeleteCurrent();
      return true;
    // Removes a keyframe and leaves the image in place. With keyframes at 0 and 80 and the current
    // time at 40, HasKeyFrameAt fails and nothing is removed.
    case FocusArea::FrameGrid: {
      CAction* action = doc_.GetCurrentAction();
      CSceneImage* last = LastSelectedImage(doc_);
      if (!action || !last || !last->HasKeyFrameAt(action->CurrentTime())) return false;
      return last->RemoveKeyFrame(action->CurrentTime());
    }
    default:
      return false;
  }
}

}  // namespace pelio
