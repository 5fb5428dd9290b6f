// Importing, reloading, deleting and copying library elements, and the sound audition.
#include <vector>

#include "env/FileOps.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "imaging/GdipImage.h"
#include "imaging/ImageFormat.h"
#include "imaging/PictureReadAhead.h"
#include "model/ElementsLibrary.h"
#include "model/ISoundPlayer.h"
#include "model/ImageElement.h"
#include "model/SceneHost.h"
#include "model/SoundElement.h"
#include "res/Strings.h"

namespace pelio {

namespace {

// Library elements change here through a load, reload, import, delete or sound audition. Import
// and ReloadAll can hand over a picture decoded beforehand; LoadOrTake adopts it or falls back to
// the element's own LoadFile. Delete only marks an element and records it for undo, while Remove
// takes the entry out of the list. Both stop the audition first if it plays that element, and both
// keep the selection off it.
void Tell(ISceneHost* host, const std::string& text, MsgIcon icon) {
  if (host && host->GetUserPrompt()) host->GetUserPrompt()->ShowMessage(text, icon, MsgButtons::Ok);
}

}  // namespace

bool CElementsLibrary::IsSoundPath(const std::string& path) {
  std::string ext = ExtensionOf(FileNameOf(path));
  return EqualsNoCase(ext, ".mp3") || EqualsNoCase(ext, ".wav");
}

// --- elements ---------------------------------------------------------------------------

bool CElement::LoadOrTake(const std::string& path, std::shared_ptr<CGdipImage> decoded) {
  // Without a valid decoded picture the element reads the file itself, so a failed decode ahead
  // gets a second try here. Sounds always go this way.
  if (!decoded || !decoded->IsValid() || !IsImage()) return LoadFile(path);
  static_cast<CImageElement*>(this)->TakePicture(path, std::move(decoded));
  return true;
}

// A failed load changes nothing in the element: the old picture, size and name stay, and the user
// is told.
bool CElement::Reload(std::shared_ptr<CGdipImage> decoded) {
  if (LoadOrTake(fileName_, std::move(decoded))) {
    if (host_) host_->NotifyViews(Hint::ElementReloaded, this);
    return true;
  }
  Tell(host_, FillIn(str::ElementReloadFailed, fileName_), MsgIcon::Exclamation);
  return false;
}

bool CElement::CopyToFolder(const std::string& folder) {
  // A deleted element has nothing to copy, which counts as success.
  if (IsDeleted()) return true;
  const std::string target = JoinPath(folder, GetRuntimeFileName());
  // Copying a file onto itself would fail (or, by another route, empty it). One path
  // named two ways ends in the same name; any other way to one file (a link) the copy
  // itself finds.
  if (SamePath(FileNameOf(target), FileNameOf(fileName_)) && SameFile(target, fileName_)) return true;
  // Copying from a FIFO or a device would hang or never end: only a regular file is copied.
  const CopyResult copied = CopyRegularFile(fileName_, target);
  return copied == CopyResult::Copied || copied == CopyResult::SameFile;
}

// Only the pixels go; the size, file name and title stay, so the element can still be placed and
// reloaded.
void CImageElement::ReleaseContent() {
  picture_.reset();
}

bool CImageElement::LoadFile(const std::string& path) {
  auto picture = std::make_shared<CGdipImage>();
  if (!picture->Load(path)) return false;
  TakePicture(path, std::move(picture));
  return true;
}

void CImageElement::TakePicture(const std::string& path, std::shared_ptr<CGdipImage> picture) {
  picture_ = std::move(picture);
  // The size is read from the member because the parameter has been moved from by now.
  SetPictureSize(picture_->GetWidth(), picture_->GetHeight());
  SetFileName(path);
  name_ = FileTitleOf(path);
}

int CImageElement::GetDecodedWidth() const {
  return picture_ ? picture_->GetDecodedWidth() : 0;
}

int CImageElement::GetDecodedHeight() const {
  return picture_ ? picture_->GetDecodedHeight() : 0;
}

int CImageElement::GetFormat() const {
  return picture_ ? picture_->GetFormat() : kFormatUnknown;
}

bool CImageElement::IsAnimated() const {
  return picture_ && picture_->IsAnimated();
}

// Only the file's existence is checked; a sound that cannot be decoded shows up in Play.
bool CSoundElement::LoadFile(const std::string& path) {
  if (path.empty() || !PathExists(path)) return false;
  SetFileName(path);
  name_ = FileTitleOf(path);
  return true;
}

// --- the library ----------------------------------------------------------------------

bool CElementsLibrary::IsImportableName(const std::string& path) {
  return IsSoundPath(path) || IsClientPictureFormat(FormatFromPath(path));
}

CElement* CElementsLibrary::Import(const std::string& path, PictureRule rule,
                                   std::shared_ptr<CGdipImage> decoded) {
  // The name decides before anything is read or an existing element is refreshed.
  if (rule == PictureRule::ClientFormats && !IsImportableName(path)) return nullptr;
  if (CElement* existing = FindByFileName(path)) {
    // A file is never imported twice; importing it again refreshes it.
    existing->Reload(std::move(decoded));
    // Returned even if the reload failed, with its earlier content.
    return existing;
  }
  std::unique_ptr<CElement> element;
  if (IsSoundPath(path))
    element = std::make_unique<CSoundElement>(host_, this);
  else
    element = std::make_unique<CImageElement>(host_, this);
  if (!element->LoadOrTake(path, std::move(decoded))) return nullptr;
  return Add(std::move(element));
}

bool CElementsLibrary::Delete(CElement* element) {
  if (!element || element->IsDeleted() || RawIndexOf(element) < 0) return false;
  if (host_ && host_->IsElementInUse(element)) {
    Tell(host_, FillIn(str::ElementInUse, element->GetName()), MsgIcon::Information);
    return false;
  }
  if (playing_ == element) Stop();
  // The visible position is taken before the mark is set, since a deleted element has none.
  int v = IndexOfElement(element);
  element->SetDeletedFlag(true);
  if (host_) host_->RecordUndo(UndoKind::Deleted, element);
  if (selected_ == element) {
    int count = ElementCount();
    if (count == 0)
      selected_ = nullptr;
    else
      Select(ElementAt(v < count ? v : count - 1));
  }
  return true;
}

void CElementsLibrary::Remove(CElement* element) {
  int index = RawIndexOf(element);
  if (index < 0) return;
  if (playing_ == element) Stop();
  if (selected_ == element) selected_ = nullptr;
  elements_.Erase(index);
  ForgetPathIndex();
}

void CElementsLibrary::ReloadAll(int pictureThreads) {
  // The pictures decode on other threads while the elements reload in turn.
  std::vector<CElement*> live;
  // Runs parallel to live: a sound keeps an empty slot so that index i means the same element in
  // both.
  std::vector<std::string> pictures;  // empty for a sound
  for (const auto& e : elements_) {
    if (e->IsDeleted()) continue;
    live.push_back(e.get());
    pictures.push_back(e->IsImage() ? e->GetFileName() : std::string());
  }
  CPictureReadAhead ahead(std::move(pictures), pictureThreads);
  for (std::size_t i = 0; i < live.size(); ++i) live[i]->Reload(ahead.Take(i));
}

void CElementsLibrary::RenumberRuntimeIds() {
  if (!host_) return;
  for (const auto& e : elements_)
    if (!e->IsDeleted()) e->AssignRuntimeId(host_->NextRuntimeId());
}

bool CElementsLibrary::Play(CElement* sound) {
  // Runs before the checks, so a call with null still ends the current audition.
  Stop();
  if (!sound || !sound->IsSound() || !player_) return false;
  if (!player_->PlayFile(sound->GetFileName())) return false;
  playing_ = sound;
  return true;
}

bool CElementsLibrary::Stop() {
  bool stopped = player_ ? player_->StopSound() : true;
  // Cleared even when the player reports that it could not stop.
  playing_ = nullptr;
  return stopped;
}

bool CElementsLibrary::IsPlaying() const {
  // The pointer outlives a sound that ran to its end, so the player has the last word.
  return playing_ && player_ && player_->IsSoundPlaying();
}

}  // namespace pelio
