/*
 * Turns files chosen or dropped by the user, and the element selected in the library, into library
 * elements and, for the scene commands, into images or the sound of a container. A command checks
 * its preconditions, opens an undo group and works through its files in the order given. Batches
 * go through one import queue, which pairs each path with the picture decoded for the same index.
 * The message about several sounds waits until the group is closed.
 */
#include "document/MediaCommands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "imaging/PictureReadAhead.h"
#include "model/Action.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneContainer.h"
#include "model/SceneImage.h"
#include "model/SoundElement.h"
#include "model/UndoGroup.h"
#include "res/Strings.h"

namespace pelio {

namespace {

// Without a prompt the text is dropped. DropFiles relies on this, since it also runs where
// CanImport would refuse.
void Note(IUserPrompt* prompt, const std::string& text) {
  if (prompt) prompt->ShowMessage(text, MsgIcon::None, MsgButtons::Ok);
}

// Letter case does not matter: "Show.PSN" counts as a project too.
bool IsProjectPath(const std::string& path) {
  return EqualsNoCase(ExtensionOf(FileNameOf(path)), ".psn");
}

// AddSound needs this test because GetCurrentContainer falls back to the background for other
// kinds of current object, so a container alone does not show that one was chosen.
bool IsContainerOrImage(const CSceneObject* object) {
  if (!object) return false;
  ObjectType t = object->GetType();
  return t == ObjectType::Background || t == ObjectType::Action || t == ObjectType::SceneImage;
}

// A user's files imported one after the other as Import takes each, the pictures among them
// decoded ahead on other threads: a folder of photos comes in in a fraction of the time,
// with the same elements and the same messages in the same order.
class CImportQueue {
 public:
  CImportQueue(CElementsLibrary& library, const std::vector<std::string>& paths, int threads)
      : library_(library), paths_(paths), ahead_(PicturesAmong(paths), threads) {}
  // The same i must index the paths and the pictures decoded ahead. The result is null for a file
  // the library does not take, which callers test before use.
  CElement* Import(std::size_t i) {
    return library_.Import(paths_[i], CElementsLibrary::PictureRule::ClientFormats, ahead_.Take(i));
  }

 private:
  // The paths an import takes for pictures; empty for the others.
  static std::vector<std::string> PicturesAmong(const std::vector<std::string>& paths) {
    // Files that are not pictures keep an empty entry so that positions stay aligned: for a
    // picture, a sound and a picture the list is path, empty, path, and Take(2) still belongs to
    // the third file.
    std::vector<std::string> pictures;
    pictures.reserve(paths.size());
    for (const std::string& path : paths)
      pictures.push_back(CElementsLibrary::IsImportableName(path) && !CElementsLibrary::IsSoundPath(path)
                             ? path
                             : std::string());
    return pictures;
  }

  CElementsLibrary& library_;
  // Held by reference: the caller's list must outlive the queue and stay unchanged meanwhile.
  const std::vector<std::string>& paths_;
  CPictureReadAhead ahead_;
};

// The chooser starts in the project's folder; a project without a path passes an empty folder.
FileChoice MediaChoice(std::string_view filter, const CPelioSceneDoc& doc) {
  FileChoice choice;
  choice.filter = std::string(filter);
  choice.mustExist = true;
  choice.initialFolder = doc.GetPathName().empty() ? std::string() : FolderOf(doc.GetPathName());
  return choice;
}

}  // namespace

// The library pointer is read once here, while opening or closing a project replaces the library,
// so an instance must not be used across such a change.
CMediaCommands::CMediaCommands(CPelioSceneDoc& doc)
    : doc_(doc), prompt_(doc.GetUserPrompt()), library_(doc.GetElementsLibrary()) {}

// Once this holds, the choosers' commands use library_ and prompt_ without testing them again.
bool CMediaCommands::CanImport() const {
  return doc_.IsOpen() && library_ && prompt_;
}

// A container has one sound, so of three sound files placed in turn the last one stays; the
// message tells the user. Counts of 0 and 1 pass silently.
void CMediaCommands::ShowSoundCount(int sounds) {
  if (sounds > 1) Note(prompt_, Format(std::string(str::TooManySounds).c_str(), sounds));
}

void CMediaCommands::AddSound() {
  if (!CanImport() || !IsContainerOrImage(doc_.GetCurrentObject())) return;
  CSceneContainer* container = doc_.GetCurrentContainer();
  std::optional<std::string> path = prompt_->ChooseOpenFile(MediaChoice(str::SoundFileFilter, doc_));
  if (!path || !container) return;
  CUndoGroup group(&doc_);
  CElement* element = library_->Import(*path);
  if (element && element->IsSound()) {
    library_->Select(element);
    container->SetSound(static_cast<CSoundElement*>(element));
  } else {
    // Ended by hand so the undo step is closed before the message waits for an answer.
    group.End();
    Note(prompt_, FillIn(str::InvalidSoundFile, *path));
  }
}

void CMediaCommands::AddFiles(bool allKinds) {
  if (!CanImport()) return;
  CSceneContainer* container = doc_.GetCurrentContainer();
  if (!container) return;
  std::vector<std::string> paths =
      prompt_->ChooseOpenFiles(MediaChoice(allKinds ? str::MediaFileFilter : str::ImageFileFilter, doc_));
  if (paths.empty()) return;

  // Opened only after the chooser has returned files, so a cancelled choice never starts an undo
  // step.
  CUndoGroup group(&doc_);
  // Cleared once before the loop, so the earlier selection does not mix with the images added
  // here.
  container->ClearSelectionSilently();
  CElement* last = nullptr;
  int sounds = 0;
  CImportQueue queue(*library_, paths, doc_.GetPictureThreads());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    last = queue.Import(i);
    if (last && last->IsImage()) {
      CSceneImage* image = container->AddImage(static_cast<CImageElement*>(last));
      doc_.FitToDesignArea(image);
      container->SelectImage(image, false);
    } else if (last && last->IsSound() && allKinds) {
      library_->Select(last);
      container->SetSound(static_cast<CSoundElement*>(last));
      ++sounds;
    } else {
      // Without allKinds a sound that imports also lands here and is named as an invalid image.
      // The loop then goes on with the next file.
      Note(prompt_, FillIn(allKinds ? str::InvalidMediaFile : str::InvalidImageFile, path));
    }
  }
  group.End();
  if (last) library_->Select(last);
  ShowSoundCount(sounds);
}

// allKinds picks just the filter and the message here: a file is reported when its import gives
// null, whatever kind was asked for.
void CMediaCommands::ImportToLibrary(bool allKinds) {
  if (!CanImport()) return;
  std::vector<std::string> paths =
      prompt_->ChooseOpenFiles(MediaChoice(allKinds ? str::MediaFileFilter : str::ImageFileFilter, doc_));
  if (paths.empty()) return;
  CUndoGroup group(&doc_);
  CElement* last = nullptr;
  CImportQueue queue(*library_, paths, doc_.GetPictureThreads());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    last = queue.Import(i);
    if (!last) Note(prompt_, FillIn(allKinds ? str::InvalidMediaFile : str::InvalidImageFile, paths[i]));
  }
  group.End();
  if (last) library_->Select(last);
}

// Files are taken in order, so with a.png, b.psn, c.png the first is imported, the project opens
// and c.png is ignored. The group, container and queue may each be absent, because a drop must
// also work with no project open.
bool CMediaCommands::DropFiles(const std::vector<std::string>& files, bool onScene) {
  // Media need a project to go into; saying so beats ignoring the drop.
  if (!doc_.IsOpen() && !files.empty() && std::none_of(files.begin(), files.end(), IsProjectPath)) {
    Note(prompt_, std::string(str::DropNeedsProject));
    return true;
  }
  std::optional<CUndoGroup> group;
  if (doc_.IsOpen()) group.emplace(&doc_);
  CSceneContainer* container = onScene && doc_.IsOpen() ? doc_.GetCurrentContainer() : nullptr;
  if (container) container->ClearSelectionSilently();
  CElement* last = nullptr;
  int sounds = 0;
  std::optional<CImportQueue> queue;
  if (doc_.IsOpen() && library_) queue.emplace(*library_, files, doc_.GetPictureThreads());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i];
    if (IsProjectPath(path)) {
      // The group belongs to the project being left: close it before the open replaces
      // the history; the files after the project are ignored.
      group.reset();
      doc_.OpenProject(path);
      return false;
    }
    // With no project open the loop still runs on, looking for a project file.
    if (!queue) continue;
    last = queue->Import(i);
    // A file refused for its kind (a picture the client cannot show, or no media at all)
    // is named, so a drop never fails without a word.
    if (!last && !CElementsLibrary::IsImportableName(path))
      Note(prompt_, FillIn(str::InvalidImageFile, path));
    // A drop on the library ends here for each file; last is kept for the selection after the
    // loop.
    if (!last || !container) continue;
    if (last->IsImage()) {
      CSceneImage* image = container->AddImage(static_cast<CImageElement*>(last));
      doc_.FitToDesignArea(image);
      container->SelectImage(image, false);
      library_->Select(last);
    } else if (last->IsSound()) {
      container->SetSound(static_cast<CSoundElement*>(last));
      library_->Select(last);
      ++sounds;
    }
  }
  group.reset();
  // Scene drops have selected each placed element in the loop already.
  if (!onScene && last && library_) library_->Select(last);
  ShowSoundCount(sounds);
  return true;
}

void CMediaCommands::AddSelectedElementTo(CSceneContainer* container) {
  if (!doc_.IsOpen() || !library_ || !container) return;
  CElement* element = library_->GetSelected();
  if (!element || element->IsDeleted()) return;
  // An action being previewed takes no edits.
  if (container->GetType() == ObjectType::Action && static_cast<CAction*>(container)->IsPlaying()) return;
  CUndoGroup group(&doc_);
  if (element->IsImage()) {
    if (CSceneImage* image = container->AddImage(static_cast<CImageElement*>(element))) {
      doc_.FitToDesignArea(image);
      container->SelectImage(image, true);
    }
  } else if (element->IsSound()) {
    // A sound has no image to select, so the image selection is emptied and the container itself
    // becomes the current object.
    container->SetSound(static_cast<CSoundElement*>(element));
    container->ClearSelectionSilently();
    doc_.SelectObject(container);
  }
}

}  // namespace pelio
