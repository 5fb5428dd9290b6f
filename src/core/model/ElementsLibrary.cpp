/*
 * Owns the media elements, finds them by path and tracks the selected one. Lookups go through an
 * index that FindByFileName extends on demand, so adding an element costs no index work.
 */
#include "model/ElementsLibrary.h"

#include "env/Paths.h"
#include "imaging/GdipImage.h"
#include "model/SceneHost.h"

namespace pelio {

CElementsLibrary::CElementsLibrary(ISceneHost* host) : host_(host) {
  // The library view draws this 48 x 48 picture for sound elements.
  auto picture = std::make_shared<CGdipImage>();
  if (picture->LoadBitmapResource(kSoundPictureId)) soundPicture_ = std::move(picture);
}

CElementsLibrary::~CElementsLibrary() {
  // Only a playback of ours is stopped: the player may already be gone when nothing plays.
  if (playing_) Stop();
}

CElement* CElementsLibrary::Add(std::unique_ptr<CElement> element) {
  if (!element) return nullptr;
  CElement* raw = elements_.PushBack(std::move(element));
  if (host_) host_->RecordUndo(UndoKind::Added, raw);
  return raw;
}

namespace {

#ifdef _WIN32
std::string KeyOf(const std::string& path) {
  return SamePathKey(path);
}
#else
// This key is a view into the element's own file name, which is why CElement::SetFileName drops
// the index before changing it.
std::string_view KeyOf(const std::string& path) {
  return path;
}
#endif

}  // namespace

CElement* CElementsLibrary::FindByFileName(const std::string& path) const {
  const size_t count = static_cast<size_t>(elements_.RawCount());
  // More indexed than present means the list has shrunk, so the index is rebuilt from the start.
  if (indexed_ > count) ForgetPathIndex();
  for (; indexed_ < count; ++indexed_) {
    CElement* e = elements_.RawAt(static_cast<int>(indexed_));
    // Elements sharing a key are kept in list order, so the earliest live match wins.
    PathEntry& entry = pathIndex_[KeyOf(e->GetFileName())];
    if (entry.first)
      entry.more.push_back(e);
    else
      entry.first = e;
    e->indexedIn_ = indexRound_;
  }
  auto it = pathIndex_.find(KeyOf(path));
  if (it == pathIndex_.end()) return nullptr;
  // Deleted elements stay indexed and are filtered here, so changing the flag needs no index
  // update.
  const auto matches = [&](const CElement* e) { return !e->IsDeleted() && SamePath(e->GetFileName(), path); };
  if (matches(it->second.first)) return it->second.first;
  for (CElement* e : it->second.more)
    if (matches(e)) return e;
  return nullptr;
}

// Null clears the selection without a hint to the views.
void CElementsLibrary::Select(CElement* element) {
  selected_ = element;
  if (element && host_) host_->NotifyViews(Hint::ElementSelected, element);
}

CElement* CElementsLibrary::GetSelectedSound() const {
  return selected_ && selected_->IsSound() ? selected_ : nullptr;
}

}  // namespace pelio
