#include "generation/SceneGenerator.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "env/ClientLocator.h"
#include "env/FileOps.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "env/UserPrompt.h"
#include "generation/ClientContact.h"
#include "generation/RuntimeImages.h"
#include "generation/SceneTextWriter.h"
#include "generation/StagedSceneFolder.h"
#include "imaging/ImageFormat.h"
#include "model/Element.h"
#include "model/ElementsLibrary.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"

namespace pelio {

namespace fs = std::filesystem;

namespace {

std::string SceneNameOf(const CPelioSceneDoc& doc) {
  return doc.GetSceneInfo() ? doc.GetSceneInfo()->GetName() : std::string();
}

bool CannotCreateFolder(IUserPrompt& prompt) {
  prompt.ShowMessage(std::string(str::GenCannotCreateFolder), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

std::nullopt_t CannotCreate(IUserPrompt& prompt) {
  CannotCreateFolder(prompt);
  return std::nullopt;
}

// Shows the progress notice and the busy cursor for the life of the guard.
class CProgressGuard {
 public:
  explicit CProgressGuard(IUserPrompt& prompt) : prompt_(prompt) {
    prompt_.ShowProgressNotice(std::string());
    prompt_.BeginBusy();
  }
  ~CProgressGuard() {
    prompt_.EndBusy();
    prompt_.CloseProgressNotice();
  }
  CProgressGuard(const CProgressGuard&) = delete;
  CProgressGuard& operator=(const CProgressGuard&) = delete;

 private:
  IUserPrompt& prompt_;
};

// The elements whose files the scene holds: in use, and for a picture one the client
// can show (nothing in the scene names any other).
std::vector<CElement*> MediaToCopy(CPelioSceneDoc& doc) {
  std::vector<CElement*> media;
  CElementsLibrary* library = doc.GetElementsLibrary();
  if (!library) return media;
  const std::unordered_set<const CElement*> inUse = doc.ElementsInUse();
  for (int i = 0; i < library->RawElementCount(); ++i) {
    CElement* element = library->RawElementAt(i);
    if (element->IsDeleted() || !inUse.contains(element)) continue;
    if (element->IsImage() && !IsClientPictureFormat(FormatFromPath(element->GetFileName()))) continue;
    media.push_back(element);
  }
  return media;
}

// The media files one generation has made in the folder, removed again unless kept: when
// the text files fail, the folder is left as if no medium had been copied.
class CMadeFiles {
 public:
  CMadeFiles() = default;
  ~CMadeFiles() {
    std::error_code ec;
    for (const std::string& path : paths_) fs::remove(PathFromUtf8(path), ec);
  }
  CMadeFiles(const CMadeFiles&) = delete;
  CMadeFiles& operator=(const CMadeFiles&) = delete;
  void Add(std::string path) { paths_.push_back(std::move(path)); }
  void Keep() { paths_.clear(); }

 private:
  std::vector<std::string> paths_;
};

enum class CopyOutcome { Done, Stopped, Failed };

// Copies the media in library order while the text files are being written, each after
// its progress text and a look at the cancel request, as one after the other would. Until
// the texts are known to be written, a file is only copied where nothing is yet, and
// noted in made; a file already there (an old copy, the medium itself) waits for them.
CopyOutcome CopyMedia(const std::vector<CElement*>& media, const std::vector<std::string>& targets,
                      const std::string& folder, IUserPrompt& prompt, CSceneTextWriter& texts,
                      CMadeFiles& made, const CElement*& failed) {
  bool textsWritten = false;
  for (size_t n = 0; n < media.size(); ++n) {
    CElement* element = media[n];
    prompt.SetProgressText(FillIn(str::GenProgressOutput, element->GetName()));
    if (prompt.CancelRequested() || texts.HasFailed()) return CopyOutcome::Stopped;
    if (!textsWritten) {
      bool madeHere = false;
      const CopyResult copied = CopyToNewFile(element->GetFileName(), targets[n], madeHere);
      if (madeHere) made.Add(targets[n]);
      if (copied == CopyResult::Copied) continue;
      if (copied != CopyResult::Exists) {
        failed = element;
        return CopyOutcome::Failed;
      }
      if (!texts.Wait()) return CopyOutcome::Stopped;
      textsWritten = true;
    }
    if (!element->CopyToFolder(folder)) {
      failed = element;
      return CopyOutcome::Failed;
    }
  }
  return CopyOutcome::Done;
}

// Config.pvs and VBScript.pvs, and a copy of every medium in use. A failure of the text
// files is what is reported, whatever the copying met meanwhile, as it would be if they
// had been written first; the media copied by then are removed again.
bool WriteFilesAndMedia(CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt) {
  const std::vector<CElement*> media = MediaToCopy(doc);
  // Worked out before the texts' thread starts, which reads the same elements.
  std::vector<std::string> targets;
  targets.reserve(media.size());
  for (CElement* element : media) targets.push_back(JoinPath(folder, element->GetRuntimeFileName()));
  CMadeFiles made;
  CSceneTextWriter texts(doc, folder);
  const CElement* failed = nullptr;
  const CopyOutcome outcome = CopyMedia(media, targets, folder, prompt, texts, made, failed);
  if (!texts.Finish(prompt)) return false;
  made.Keep();
  if (outcome == CopyOutcome::Failed)
    prompt.ShowMessage(FillIn(str::GenCopyFailed, failed->GetName()), MsgIcon::Exclamation, MsgButtons::Ok);
  return outcome == CopyOutcome::Done;
}

// The images the client could not show are left out of the scene; the user hears of it
// once, by name.
void NoteImagesLeftOut(const CPelioSceneDoc& doc, IUserPrompt& prompt) {
  std::string names;
  for (const CSceneImage* image : ImagesLeftOut(doc)) {
    if (!names.empty()) names += ", ";
    names += image->GetName();
  }
  if (!names.empty()) prompt.ShowMessage(FillIn(str::GenImagesLeftOut, names), MsgIcon::None, MsgButtons::Ok);
}

void Warn(IUserPrompt& prompt, std::string_view text) {
  prompt.ShowMessage(std::string(text), MsgIcon::Exclamation, MsgButtons::Ok);
}

void ShowSuccess(const CPelioSceneDoc& doc, IUserPrompt& prompt, const std::string& folder) {
  prompt.ShowMessage(FillIn(str::GenSuccess, folder, SceneNameOf(doc)), MsgIcon::Information, MsgButtons::Ok);
}

enum class EntryKind { None, Folder, Other };

// What is at path itself: a link, even one to a folder, is Other, never a folder to
// replace or to write into.
EntryKind KindOf(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(PathFromUtf8(path), ec);
  if (st.type() == fs::file_type::not_found) return EntryKind::None;
  if (ec) return EntryKind::Other;
  return st.type() == fs::file_type::directory ? EntryKind::Folder : EntryKind::Other;
}

// The first element in use whose file lies in folder: replacing the folder would delete it.
const CElement* ElementInside(CPelioSceneDoc& doc, const std::string& folder) {
  CElementsLibrary* library = doc.GetElementsLibrary();
  if (!library) return nullptr;
  const std::unordered_set<const CElement*> inUse = doc.ElementsInUse();
  for (int i = 0; i < library->RawElementCount(); ++i) {
    CElement* element = library->RawElementAt(i);
    if (!element->IsDeleted() && inUse.contains(element) && IsSameOrInside(element->GetFileName(), folder))
      return element;
  }
  return nullptr;
}

// Writes the scene beside target and moves it there once it is complete. When replacing,
// the old scene's sounds go to the trash first (so the user can get them back) and the
// rest of it is deleted only after the new scene is in place; any failure before that
// leaves the old scene as it was.
bool BuildInPlaceOf(CPelioSceneDoc& doc, IUserPrompt& prompt, const std::string& root,
                    const std::string& target, bool replace, bool showSuccess) {
  CStagedSceneFolder staged(root);
  if (!staged.Ok()) return CannotCreateFolder(prompt);
  if (!WriteSceneFolder(doc, staged.Folder(), prompt, false)) return false;
  if (replace && (!DeleteMatching(target, "*.mp3") || !DeleteMatching(target, "*.WAV"))) {
    Warn(prompt, FillIn(str::GenTrashFailed, target));
    return false;
  }
  switch (staged.SwapIn(target)) {
    case CStagedSceneFolder::SwapResult::NotSwapped:
      Warn(prompt, FillIn(str::GenSwapFailed, target));
      return false;
    case CStagedSceneFolder::SwapResult::OldLeftOver:
      Warn(prompt, FillIn(str::GenOldSceneLeft, staged.LeftOver()));
      break;
    case CStagedSceneFolder::SwapResult::Done:
      break;
  }
  if (showSuccess) ShowSuccess(doc, prompt, target);
  return true;
}

}  // namespace

bool IsUsableSceneFolderName(std::string_view name) {
  return !name.empty() && name.front() != '.' && !HasForbiddenFolderNameCharacter(name) &&
         !HasControlCharacter(name) && IsValidUtf8(name);
}

std::string WithoutTrailingSeparator(std::string folder) {
  if (folder.size() > 1 && IsPathSeparator(folder.back())) folder.pop_back();
  return folder;
}

bool WriteSceneFolder(CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt, bool showSuccess) {
  NoteImagesLeftOut(doc, prompt);
  bool ok = true;
  // Creating the folder may trim blanks off its new components; the files go where it
  // was actually made.
  std::string target = folder;
  {
    CProgressGuard progress(prompt);
    if (!DirectoryExists(target) && !CreateFolderTree(target)) ok = false;
    if (ok) {
      prompt.SetProgressText(FillIn(str::GenProgressOutput, client::kScriptFileName));
      if (CElementsLibrary* library = doc.GetElementsLibrary()) library->RenumberRuntimeIds();
      ok = !prompt.CancelRequested() && WriteFilesAndMedia(doc, target, prompt);
    }
  }
  if (ok && showSuccess) ShowSuccess(doc, prompt, target);
  return ok;
}

bool GenerateScene(CPelioSceneDoc& doc, IUserPrompt& prompt, bool showSuccess,
                   const std::optional<std::string>& root, std::string* writtenFolder) {
  const std::optional<SceneTarget> target = ChooseSceneTarget(doc, prompt, root);
  if (!target || !BuildScene(doc, prompt, *target, showSuccess)) return false;
  if (writtenFolder) *writtenFolder = target->folder;
  return true;
}

bool BuildScene(CPelioSceneDoc& doc, IUserPrompt& prompt, const SceneTarget& target, bool showSuccess) {
  return BuildInPlaceOf(doc, prompt, target.root, target.folder, target.replace, showSuccess);
}

std::optional<SceneTarget> ChooseSceneTarget(CPelioSceneDoc& doc, IUserPrompt& prompt,
                                             const std::optional<std::string>& root) {
  if (!doc.IsOpen()) return std::nullopt;
  const std::string name = SceneNameOf(doc);
  if (name.empty()) {
    prompt.ShowMessage(std::string(str::GenSceneNameEmpty), MsgIcon::Information, MsgButtons::Ok);
    return std::nullopt;
  }
  // Checked before anything is created or deleted: the name becomes a path component.
  if (!IsUsableSceneFolderName(name)) return CannotCreate(prompt);

  std::string sceneRoot = root ? *root : GetClientSceneRoot();
  if (sceneRoot.empty()) {
    if (root) return CannotCreate(prompt);
    if (prompt.ShowMessage(std::string(str::GenClientMissing), MsgIcon::Information, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
      return std::nullopt;
    sceneRoot = prompt.BrowseForFolder(std::string(str::GenBrowseRootTitle), std::string());
    if (sceneRoot.empty()) return std::nullopt;
    sceneRoot = WithoutTrailingSeparator(std::move(sceneRoot));
  }

  if (!DirectoryExists(sceneRoot) && !CreateFolderTree(sceneRoot)) return CannotCreate(prompt);
  // Every path below is built on the root's real path, so the folder that is replaced is
  // always a direct child of it, whatever links or relative parts the root was named by.
  sceneRoot = RealPathOf(sceneRoot);
  if (sceneRoot.empty()) return CannotCreate(prompt);

  std::string target = JoinPath(sceneRoot, name);
  bool replace = false;
  switch (KindOf(target)) {
    case EntryKind::None:
      break;
    case EntryKind::Other:
      Warn(prompt, FillIn(str::GenTargetNotFolder, target));
      return std::nullopt;
    case EntryKind::Folder: {
      if (!doc.GetPathName().empty() && IsSameOrInside(doc.GetPathName(), target)) {
        Warn(prompt, str::GenOwnFolder);
        return std::nullopt;
      }
      auto answer = prompt.AskSceneName(sceneRoot, name);
      if (!answer) return std::nullopt;
      if (answer->option == 0) {
        if (const CElement* inside = ElementInside(doc, target)) {
          Warn(prompt, FillIn(str::GenMediaInTarget, inside->GetFileName()));
          return std::nullopt;
        }
        replace = true;
        break;
      }
      // The dialog has checked the name; a name that is still no folder name is refused
      // rather than becoming a path.
      if (!IsUsableSceneFolderName(answer->newName)) return CannotCreate(prompt);
      const std::string renamed = JoinPath(sceneRoot, answer->newName);
      if (KindOf(renamed) != EntryKind::None) return CannotCreate(prompt);
      doc.GetSceneInfo()->SetName(answer->newName);
      doc.SetTitle(answer->newName);
      target = renamed;
      break;
    }
  }
  return SceneTarget{sceneRoot, target, replace};
}

}  // namespace pelio
