/*
 * Keeps a container's images in front-to-back order, along with its selection and its sound.
 * Removing an image only marks it deleted, so raw positions stay valid for the undo history, and
 * the ordering commands step over the marked ones. User edits record an undo entry through the
 * host, which may be absent. The primary image belongs to the copied state but the selection list
 * does not, so the two have to be brought back in line after a copy.
 */
#include "model/SceneContainer.h"

#include <algorithm>
#include <unordered_map>

#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneHost.h"
#include "model/SceneImage.h"
#include "model/SoundElement.h"
#include "model/UndoGroup.h"

namespace pelio {

CSceneContainer::CSceneContainer(ISceneHost* host, ObjectType type) : CSceneObject(host, type) {}

CSceneContainer::~CSceneContainer() = default;

void CSceneContainer::Reset() {
  CSceneObject::Reset();
  containerState_ = ContainerState{};
  // Selection and primary are plain pointers into images_, so they are emptied before the images
  // are destroyed.
  selection_.clear();
  images_.Clear();
}

// Copies the common fields and containerState_ only; the images and the selection list stay as
// they are.
void CSceneContainer::CopyFrom(const CSceneContainer& other) {
  CopyCommonFrom(other);
  containerState_ = other.containerState_;
}

// The copied state may name a primary that is no longer selected or is deleted. The last selected
// image then takes over, whereas UnselectImage and DropFromSelection fall back to the first.
void CSceneContainer::KeepPrimaryInSelection() {
  if (containerState_.primary &&
      (!IsInSelection(containerState_.primary) || containerState_.primary->IsDeleted()))
    containerState_.primary = selection_.empty() ? nullptr : selection_.back();
}

// Playback goes on when the library is playing some other element.
void CSceneContainer::StopPlayingSound(CSoundElement* sound) {
  if (!sound || !host_) return;
  CElementsLibrary* library = host_->GetElementsLibrary();
  if (library && library->GetPlayingElement() == sound) library->Stop();
}

void CSceneContainer::SetSound(CSoundElement* sound) {
  if (IsDeleted() || sound == containerState_.sound) return;
  StopPlayingSound(containerState_.sound);
  // Recorded before the assignment, while the old sound is still in place.
  Record(UndoKind::Modified);
  containerState_.sound = sound;
  NotifyChanged();
}

void CSceneContainer::SetLoopSound(bool flag) {
  SetField(containerState_.loopSound, flag);
}

CSceneImage* CSceneContainer::AddImage(CImageElement* element) {
  if (!element || IsDeleted()) return nullptr;
  // A new image goes to raw index 0, the front. It is recorded after insertion, when it is already
  // part of the list.
  CSceneImage* raw = images_.PushFront(std::make_unique<CSceneImage>(host_, this, element));
  if (host_) host_->RecordUndo(UndoKind::Added, raw);
  return raw;
}

bool CSceneContainer::RemoveImage(CSceneImage* image) {
  if (!image || image->IsDeleted() || RawIndexOf(image) < 0) return false;
  DropFromSelection(image);
  image->SetDeletedFlag(true);
  if (host_) host_->RecordUndo(UndoKind::Deleted, image);
  // Has to follow the deleted mark, which LeaveDeletedImage tests on the host's current object.
  LeaveDeletedImage();
  return true;
}

// Makes the container current when the current object is a deleted image of this container. The
// type is tested before the cast, as the current object can be of another kind.
void CSceneContainer::LeaveDeletedImage() {
  if (!host_) return;
  const CSceneObject* current = host_->GetCurrentObject();
  if (current && current->IsDeleted() && current->GetType() == ObjectType::SceneImage &&
      static_cast<const CSceneImage*>(current)->GetContainer() == this)
    host_->SelectObject(this);
}

int CSceneContainer::ImageCount() const {
  return images_.LiveCount();
}

CSceneImage* CSceneContainer::ImageAt(int visibleIndex) const {
  return images_.LiveAt(visibleIndex);
}

int CSceneContainer::IndexOfImage(const CSceneImage* image) const {
  return images_.LiveIndexOf(image);
}

// Records nothing and notifies no one; Reorder wraps it for user commands.
int CSceneContainer::MoveImageToRawIndex(CSceneImage* image, int index) {
  return images_.MoveToRawIndex(image, index);
}

std::vector<CSceneImage*> CSceneContainer::GetRawOrder() const {
  std::vector<CSceneImage*> order;
  order.reserve(static_cast<size_t>(RawImageCount()));
  for (const auto& i : images_) order.push_back(i.get());
  return order;
}

// Refuses an order that names an unknown image or one image twice, before anything has moved. With
// images N, A, B, C and the order C, A, B, from is 3, 1, 2; the unlisted N goes first, so arranged
// is 0, 3, 1, 2 and the result is N, C, A, B.
bool CSceneContainer::SetRawOrder(const std::vector<CSceneImage*>& order) {
  const size_t count = static_cast<size_t>(RawImageCount());
  if (order.size() > count) return false;
  const std::unordered_map<const CSceneImage*, int> indexes = images_.RawIndexes();
  std::vector<bool> listed(count, false);
  std::vector<int> from;
  from.reserve(order.size());
  for (CSceneImage* wanted : order) {
    auto it = indexes.find(wanted);
    if (it == indexes.end() || listed[static_cast<size_t>(it->second)]) return false;
    listed[static_cast<size_t>(it->second)] = true;
    from.push_back(it->second);
  }
  // Images the order does not know were added after it was taken, at the front; by the
  // time the history goes back to it their additions are undone.
  std::vector<int> arranged;
  arranged.reserve(count);
  for (size_t i = 0; i < count; ++i)
    if (!listed[i]) arranged.push_back(static_cast<int>(i));
  arranged.insert(arranged.end(), from.begin(), from.end());
  return images_.Arrange(arranged);
}

bool CSceneContainer::ShowsElement(const CElement* element) const {
  for (const auto& i : images_)
    if (!i->IsDeleted() && static_cast<const CElement*>(i->GetElement()) == element) return true;
  return false;
}

// The undo entry is recorded before the move, while the old order still stands. Callers first make
// sure there is something to move past, or an entry would be recorded for no change.
template <typename Move>
bool CSceneContainer::Reorder(CSceneImage* image, Move move) {
  if (host_) host_->RecordUndo(UndoKind::Reordered, image);
  move();
  if (host_) host_->NotifyViews(Hint::ImageReordered, image);
  return true;
}

// With only deleted images in front, the image already shows foremost and nothing is recorded.
bool CSceneContainer::BringToFront(CSceneImage* image) {
  if (!LiveNeighbour(image, -1)) return false;
  return Reorder(image, [this, image] { MoveImageToRawIndex(image, 0); });
}

bool CSceneContainer::MoveForward(CSceneImage* image) {
  return SwapWithLiveNeighbour(image, -1);
}

bool CSceneContainer::MoveBackward(CSceneImage* image) {
  return SwapWithLiveNeighbour(image, 1);
}

bool CSceneContainer::SendToBack(CSceneImage* image) {
  if (!LiveNeighbour(image, 1)) return false;
  return Reorder(image, [this, image] { MoveImageToRawIndex(image, RawImageCount() - 1); });
}

// Returns the signed raw distance to the nearest live image in the direction of step, or 0 when
// there is none. With A, a deleted image and B, stepping by -1 from B gives -2. The index test
// comes first, so an image that is not in the list is not dereferenced.
int CSceneContainer::LiveNeighbour(const CSceneImage* image, int step) const {
  int from = RawIndexOf(image);
  if (from < 0 || image->IsDeleted()) return 0;
  for (int to = from + step; RawImageAt(to); to += step)
    if (!RawImageAt(to)->IsDeleted()) return to - from;
  return 0;
}

// Exchanges the two slots instead of shifting, so deleted images between them keep their raw
// places: A, deleted, B becomes B, deleted, A.
bool CSceneContainer::SwapWithLiveNeighbour(CSceneImage* image, int step) {
  int distance = LiveNeighbour(image, step);
  if (distance == 0) return false;
  int from = RawIndexOf(image);
  int to = from + distance;
  return Reorder(image, [&] { images_.SwapRaw(from, to); });
}

bool CSceneContainer::IsInSelection(const CSceneImage* image) const {
  return std::find(selection_.begin(), selection_.end(), image) != selection_.end();
}

void CSceneContainer::SelectImage(CSceneImage* image, bool clearFirst) {
  if (!image) return;
  if (clearFirst) selection_.clear();
  containerState_.primary = image;
  if (host_) host_->SelectObject(image);
  // An image new to the selection is announced to the host twice, before and after it joins the
  // list; one already selected only becomes primary.
  if (!IsInSelection(image)) {
    selection_.push_back(image);
    if (host_) host_->SelectObject(containerState_.primary);
  }
}

void CSceneContainer::UnselectImage(CSceneImage* image) {
  auto it = std::find(selection_.begin(), selection_.end(), image);
  if (it == selection_.end()) return;
  selection_.erase(it);
  if (containerState_.primary == image)
    containerState_.primary = selection_.empty() ? nullptr : selection_.front();
  // The host's current object follows the new primary, or becomes the container when nothing is
  // selected.
  if (host_)
    host_->SelectObject(containerState_.primary ? static_cast<CSceneObject*>(containerState_.primary) : this);
}

void CSceneContainer::ClearSelection() {
  while (!selection_.empty()) {
    CSceneImage* image = selection_.back();
    // Taken out before the notification, so views that look at the selection no longer find the
    // image there.
    selection_.pop_back();
    if (host_) host_->NotifyViews(Hint::ImageUnselected, image);
  }
  containerState_.primary = nullptr;
  if (host_) host_->SelectObject(this);
}

void CSceneContainer::ClearSelectionSilently() {
  selection_.clear();
  containerState_.primary = nullptr;
}

// Like UnselectImage but without telling the host; RemoveImage deals with the current object
// afterwards.
void CSceneContainer::DropFromSelection(const CSceneImage* image) {
  auto it = std::find(selection_.begin(), selection_.end(), image);
  if (it == selection_.end()) return;
  selection_.erase(it);
  if (containerState_.primary == image)
    containerState_.primary = selection_.empty() ? nullptr : selection_.front();
}

void CSceneContainer::DeleteSelectedImages() {
  CUndoGroup group(host_);
  // Works on a copy, so that a change to selection_ during the host calls cannot upset the loop.
  // The undo group spans all the deletions.
  std::vector<CSceneImage*> selected = selection_;
  for (CSceneImage* image : selected) {
    if (image->IsDeleted()) continue;
    image->SetDeletedFlag(true);
    if (host_) host_->RecordUndo(UndoKind::Deleted, image);
  }
  selection_.clear();
  containerState_.primary = nullptr;
  LeaveDeletedImage();
}

// Each live image moves by the same offset from its own view position, so their relative places
// are kept if MoveTo applies the position as given.
void CSceneContainer::MoveSelection(int dx, int dy) {
  CUndoGroup group(host_);
  std::vector<CSceneImage*> selected = selection_;
  for (CSceneImage* image : selected) {
    if (image->IsDeleted()) continue;
    Rect r = image->GetViewRect();
    image->MoveTo(r.left + dx, r.top + dy);
  }
}

// Needs exactly one selected live image. All four values point inwards: for edges 10 and 110, dl =
// 5 and dr = 20 give left 15, right 90 and width 75. Negative values enlarge the image.
void CSceneContainer::ResizeSelected(int dl, int dt, int dr, int db) {
  if (selection_.size() != 1 || selection_.front()->IsDeleted()) return;
  CSceneImage* image = selection_.front();
  Rect r = image->GetViewRect();
  int left = r.left + dl;
  int top = r.top + dt;
  int right = r.right - dr;
  int bottom = r.bottom - db;
  image->SetRect(left, top, right - left, bottom - top);
}

}  // namespace pelio
