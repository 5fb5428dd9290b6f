#include "generation/SceneGenerator.h"

#include <filesystem>
#include <system_error>

#include "document/PelioSceneDoc.h"
#include "env/ClientLocator.h"
#include "env/FileOps.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "generation/ClientContact.h"
#include "generation/ConfigWriter.h"
#include "generation/RuntimeImages.h"
#include "imaging/ImageFormat.h"
#include "generation/ScriptWriter.h"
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

// Lexical form used for comparing: normalised, without a trailing separator.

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

bool CopyInUseElements(CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt) {
  CElementsLibrary* library = doc.GetElementsLibrary();
  if (!library) return true;
  for (int i = 0; i < library->RawElementCount(); ++i) {
    CElement* element = library->RawElementAt(i);
    if (element->IsDeleted() || !doc.IsElementInUse(element)) continue;
    // Nothing in the scene names a picture the client cannot show.
    if (element->IsImage() && !IsClientPictureFormat(FormatFromPath(element->GetFileName()))) continue;
    prompt.SetProgressText(FillIn(str::GenProgressOutput, element->GetName()));
    if (!element->CopyToFolder(folder)) {
      prompt.ShowMessage(FillIn(str::GenCopyFailed, element->GetName()), MsgIcon::Exclamation,
                         MsgButtons::Ok);
      return false;
    }
  }
  return true;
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

}  // namespace

bool IsUsableSceneFolderName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find_first_of("\\/*:?\"<>|") == std::string_view::npos;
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
      ok = WriteConfigFile(doc, target, prompt) && WriteScriptFile(doc, target, prompt) &&
           CopyInUseElements(doc, target, prompt);
    }
  }
  if (ok && showSuccess)
    prompt.ShowMessage(FillIn(str::GenSuccess, target, SceneNameOf(doc)), MsgIcon::Information,
                       MsgButtons::Ok);
  return ok;
}

bool GenerateScene(CPelioSceneDoc& doc, IUserPrompt& prompt, bool showSuccess,
                   const std::optional<std::string>& root) {
  if (!doc.IsOpen()) return false;
  const std::string name = SceneNameOf(doc);
  if (name.empty()) {
    prompt.ShowMessage(std::string(str::GenSceneNameEmpty), MsgIcon::Information, MsgButtons::Ok);
    return false;
  }
  // Checked before anything is created or deleted: the name becomes a path component.
  if (!IsUsableSceneFolderName(name)) return CannotCreateFolder(prompt);

  std::string sceneRoot = root ? *root : GetClientSceneRoot();
  if (sceneRoot.empty()) {
    if (root) return CannotCreateFolder(prompt);
    if (prompt.ShowMessage(std::string(str::GenClientMissing), MsgIcon::Information, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
      return false;
    sceneRoot = prompt.BrowseForFolder(std::string(str::GenBrowseRootTitle), std::string());
    if (sceneRoot.empty()) return false;
    sceneRoot = WithoutTrailingSeparator(std::move(sceneRoot));
  }

  if (!DirectoryExists(sceneRoot) && !CreateFolderTree(sceneRoot)) return CannotCreateFolder(prompt);

  std::string target = JoinPath(sceneRoot, name);
  if (DirectoryExists(target)) {
    const std::string projectFolder = doc.GetPathName().empty() ? std::string() : FolderOf(doc.GetPathName());
    if (SameFile(target, projectFolder)) {
      prompt.ShowMessage(std::string(str::GenOwnFolder), MsgIcon::Exclamation, MsgButtons::Ok);
      return false;
    }
    auto answer = prompt.AskSceneName(sceneRoot, name);
    if (!answer) return false;
    if (answer->option == 0) {
      // Sounds go to the trash so the user can get them back; the rest is deleted.
      if (!DeleteMatching(target, "*.mp3") || !DeleteMatching(target, "*.WAV") ||
          !DeleteMatching(target, "*.*"))
        return false;
    } else {
      // The dialog has checked the name; a name that is still no folder name is refused
      // rather than becoming a path.
      if (!IsUsableSceneFolderName(answer->newName)) return CannotCreateFolder(prompt);
      doc.GetSceneInfo()->SetName(answer->newName);
      doc.SetTitle(answer->newName);
      target = JoinPath(sceneRoot, answer->newName);
    }
  }

  if (!DirectoryExists(target) && !CreateFolderTree(target)) return CannotCreateFolder(prompt);
  return WriteSceneFolder(doc, target, prompt, showSuccess);
}

}  // namespace pelio
