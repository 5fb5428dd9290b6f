#include "model/SceneContainer.h"

#include <algorithm>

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
  selection_.clear();
  images_.clear();
}

void CSceneContainer::CopyFrom(const CSceneContainer& other) {
  CopyCommonFrom(other);
  containerState_ = other.containerState_;
}

void CSceneContainer::KeepPrimaryInSelection() {
  if (containerState_.primary &&
      (!IsInSelection(containerState_.primary) || containerState_.primary->IsDeleted()))
    containerState_.primary = selection_.empty() ? nullptr : selection_.back();
}

void CSceneContainer::StopPlayingSound(CSoundElement* sound) {
  if (!sound || !host_) return;
  CElementsLibrary* library = host_->GetElementsLibrary();
  if (library && library->GetPlayingElement() == sound) library->Stop();
}

void CSceneContainer::SetSound(CSoundElement* sound) {
  if (sound == containerState_.sound) return;
  StopPlayingSound(containerState_.sound);
  Record(UndoKind::Modified);
  containerState_.sound = sound;
  NotifyChanged();
}

void CSceneContainer::SetLoopSound(bool flag) {
  if (flag == containerState_.loopSound) return;
  Record(UndoKind::Modified);
  containerState_.loopSound = flag;
  NotifyChanged();
}

CSceneImage* CSceneContainer::AddImage(CImageElement* element) {
  if (!element) return nullptr;
  auto image = std::make_unique<CSceneImage>(host_, this, element);
  CSceneImage* raw = image.get();
  images_.insert(images_.begin(), std::move(image));
  if (host_) host_->RecordUndo(UndoKind::Added, raw);
  return raw;
}

bool CSceneContainer::RemoveImage(CSceneImage* image) {
  if (!image || image->IsDeleted() || RawIndexOf(image) < 0) return false;
  DropFromSelection(image);
  image->SetDeletedFlag(true);
  if (host_) host_->RecordUndo(UndoKind::Deleted, image);
  return true;
}

int CSceneContainer::ImageCount() const {
  return static_cast<int>(std::count_if(
      images_.begin(), images_.end(), [](const std::unique_ptr<CSceneImage>& i) { return !i->IsDeleted(); }));
}

CSceneImage* CSceneContainer::ImageAt(int visibleIndex) const {
  if (visibleIndex < 0) return nullptr;
  for (const auto& i : images_) {
    if (i->IsDeleted()) continue;
    if (visibleIndex-- == 0) return i.get();
  }
  return nullptr;
}

int CSceneContainer::IndexOfImage(const CSceneImage* image) const {
  int n = 0;
  for (const auto& i : images_) {
    if (i->IsDeleted()) continue;
    if (i.get() == image) return n;
    ++n;
  }
  return -1;
}

CSceneImage* CSceneContainer::RawImageAt(int index) const {
  if (index < 0 || index >= RawImageCount()) return nullptr;
  return images_[static_cast<size_t>(index)].get();
}

int CSceneContainer::RawIndexOf(const CSceneImage* image) const {
  for (size_t i = 0; i < images_.size(); ++i)
    if (images_[i].get() == image) return static_cast<int>(i);
  return -1;
}

int CSceneContainer::MoveImageToRawIndex(CSceneImage* image, int index) {
  int from = RawIndexOf(image);
  if (from < 0) return -1;
  auto owned = std::move(images_[static_cast<size_t>(from)]);
  images_.erase(images_.begin() + from);
  index = std::clamp(index, 0, RawImageCount());
  images_.insert(images_.begin() + index, std::move(owned));
  return from;
}

std::vector<CSceneImage*> CSceneContainer::GetRawOrder() const {
  std::vector<CSceneImage*> order;
  order.reserve(images_.size());
  for (const auto& i : images_) order.push_back(i.get());
  return order;
}

bool CSceneContainer::SetRawOrder(const std::vector<CSceneImage*>& order) {
  if (order.size() > images_.size()) return false;
  std::vector<bool> listed(images_.size(), false);
  std::vector<int> from;
  from.reserve(order.size());
  for (CSceneImage* wanted : order) {
    int i = RawIndexOf(wanted);
    if (i < 0 || listed[static_cast<size_t>(i)]) return false;
    listed[static_cast<size_t>(i)] = true;
    from.push_back(i);
  }
  // Images the order does not know were added after it was taken, at the front; by the
  // time the history goes back to it their additions are undone.
  std::vector<std::unique_ptr<CSceneImage>> sorted;
  sorted.reserve(images_.size());
  for (size_t i = 0; i < images_.size(); ++i)
    if (!listed[i]) sorted.push_back(std::move(images_[i]));
  for (int i : from) sorted.push_back(std::move(images_[static_cast<size_t>(i)]));
  images_ = std::move(sorted);
  return true;
}

bool CSceneContainer::ShowsElement(const CElement* element) const {
  for (const auto& i : images_)
    if (!i->IsDeleted() && static_cast<const CElement*>(i->GetElement()) == element) return true;
  return false;
}

bool CSceneContainer::BringToFront(CSceneImage* image) {
  int from = RawIndexOf(image);
  if (from <= 0) return false;
  if (host_) host_->RecordUndo(UndoKind::Reordered, image);
  MoveImageToRawIndex(image, 0);
  if (host_) host_->NotifyViews(Hint::ImageReordered, image);
  return true;
}

bool CSceneContainer::MoveForward(CSceneImage* image) {
  int from = RawIndexOf(image);
  if (from <= 0) return false;
  int to = from - 1;
  while (to >= 0 && images_[static_cast<size_t>(to)]->IsDeleted()) --to;
  if (to < 0) return false;
  if (host_) host_->RecordUndo(UndoKind::Reordered, image);
  std::swap(images_[static_cast<size_t>(from)], images_[static_cast<size_t>(to)]);
  if (host_) host_->NotifyViews(Hint::ImageReordered, image);
  return true;
}

bool CSceneContainer::MoveBackward(CSceneImage* image) {
  int from = RawIndexOf(image);
  if (from < 0 || from == RawImageCount() - 1) return false;
  int to = from + 1;
  while (to < RawImageCount() && images_[static_cast<size_t>(to)]->IsDeleted()) ++to;
  if (to >= RawImageCount()) return false;
  if (host_) host_->RecordUndo(UndoKind::Reordered, image);
  std::swap(images_[static_cast<size_t>(from)], images_[static_cast<size_t>(to)]);
  if (host_) host_->NotifyViews(Hint::ImageReordered, image);
  return true;
}

bool CSceneContainer::SendToBack(CSceneImage* image) {
  if (RawIndexOf(image) < 0) return false;
  if (host_) host_->RecordUndo(UndoKind::Reordered, image);
  MoveImageToRawIndex(image, RawImageCount() - 1);
  if (host_) host_->NotifyViews(Hint::ImageReordered, image);
  return true;
}

bool CSceneContainer::IsInSelection(const CSceneImage* image) const {
  return std::find(selection_.begin(), selection_.end(), image) != selection_.end();
}

void CSceneContainer::SelectImage(CSceneImage* image, bool clearFirst) {
  if (!image) return;
  if (clearFirst) selection_.clear();
  containerState_.primary = image;
  if (host_) host_->SelectObject(image);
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
  if (host_)
    host_->SelectObject(containerState_.primary ? static_cast<CSceneObject*>(containerState_.primary) : this);
}

void CSceneContainer::ClearSelection() {
  while (!selection_.empty()) {
    CSceneImage* image = selection_.back();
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

void CSceneContainer::DropFromSelection(const CSceneImage* image) {
  auto it = std::find(selection_.begin(), selection_.end(), image);
  if (it == selection_.end()) return;
  selection_.erase(it);
  if (containerState_.primary == image)
    containerState_.primary = selection_.empty() ? nullptr : selection_.front();
}

void CSceneContainer::DeleteSelectedImages() {
  CUndoGroup group(host_);
  std::vector<CSceneImage*> selected = selection_;
  for (CSceneImage* image : selected) {
    if (image->IsDeleted()) continue;
    image->SetDeletedFlag(true);
    if (host_) host_->RecordUndo(UndoKind::Deleted, image);
  }
  selection_.clear();
  containerState_.primary = nullptr;
}

void CSceneContainer::MoveSelection(int dx, int dy) {
  CUndoGroup group(host_);
  std::vector<CSceneImage*> selected = selection_;
  for (CSceneImage* image : selected) {
    if (image->IsDeleted()) continue;
    Rect r = image->GetViewRect();
    image->MoveTo(r.left + dx, r.top + dy);
  }
}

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
