#include "model/SceneImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "imaging/GdipImage.h"
#include "imaging/GifAnimation.h"
#include "model/ImageElement.h"
#include "model/SceneContainer.h"
#include "model/SceneHost.h"
#include "model/UndoGroup.h"

namespace pelio {

namespace {

// Truncation toward zero that cannot overflow on a hostile coordinate.
int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// The tween position: the product is taken in 64 bits so that a large coordinate cannot
// overflow; the result always lies between the two keyframe values.
int Interpolate(int from, int to, int elapsed, int span) {
  int64_t delta = static_cast<int64_t>(to) - from;
  return static_cast<int>(from + delta * elapsed / span);
}

// a + b without overflowing on a hostile size or position.
int AddClamped(int a, int b) {
  return TruncToInt(static_cast<double>(a) + b);
}

// The offset that centres size in area; the difference of two ints is taken in 64 bits,
// and half of it always fits an int again.
int Centred(int area, int size) {
  return static_cast<int>((static_cast<int64_t>(area) - size) / 2);
}

}  // namespace

CSceneImage::CSceneImage(ISceneHost* host, CSceneContainer* container, CImageElement* element)
    : CSceneObject(host, ObjectType::SceneImage), currentState_(host, this) {
  state_.container = container;
  state_.element = element;
  if (host_) runtimeId_ = host_->NextRuntimeId();
  Reset();
}

CSceneImage::~CSceneImage() = default;

void CSceneImage::Reset() {
  CSceneObject::Reset();
  // The image stays where it is and shows the same picture.
  SceneImageState fresh;
  fresh.container = state_.container;
  fresh.element = state_.element;
  if (fresh.element) {
    name_ = fresh.element->GetName();
    fresh.width = std::max(1, fresh.element->GetWidth());
    fresh.height = std::max(1, fresh.element->GetHeight());
  }
  state_ = fresh;
  int designWidth = host_ ? host_->GetDesignWidth() : ISceneHost::kDefaultDesignWidth;
  int designHeight = host_ ? host_->GetDesignHeight() : ISceneHost::kDefaultDesignHeight;
  currentState_.Reset();
  currentState_.SetLeft(Centred(designWidth, state_.width));
  currentState_.SetTop(Centred(designHeight, state_.height));
  keyFrames_.Clear();
  frameStore_.Release();
  auto first = frameStore_.Make(host_, this);
  first->CopyFrom(currentState_);
  keyFrames_.PushBack(std::move(first));
}

void CSceneImage::CopyFrom(const CSceneImage& other) {
  CopyCommonFrom(other);
  state_ = other.state_;
  currentState_.CopyFrom(other.currentState_);
}

void CSceneImage::SwapWith(CSceneImage& snapshot) {
  // Field by field, the same as copying through a temporary image, without making one
  // (a scene image takes a runtime identifier and a keyframe when it is made).
  std::swap(name_, snapshot.name_);
  const bool deleted = IsDeleted();
  SetDeletedMark(snapshot.IsDeleted());
  snapshot.SetDeletedMark(deleted);
  std::swap(state_, snapshot.state_);
  currentState_.SwapWith(snapshot.currentState_);
}

void CSceneImage::SetHoriStretch(bool flag) {
  SetField(state_.isHoriStretch, flag);
}

void CSceneImage::SetVertStretch(bool flag) {
  SetField(state_.isVertStretch, flag);
}

void CSceneImage::SetAlign(int align) {
  SetField(state_.align, align);
}

void CSceneImage::AssignSize(int width, int height) {
  state_.width = std::max(1, width);
  state_.height = std::max(1, height);
}

CKeyFrame* CSceneImage::PrevKeyFrame(int t) const {
  CKeyFrame* found = nullptr;
  for (const auto& k : keyFrames_)
    if (!k->IsDeleted() && k->GetTime() <= t) found = k.get();
  return found;
}

CKeyFrame* CSceneImage::NextKeyFrame(int t) const {
  for (const auto& k : keyFrames_)
    if (!k->IsDeleted() && k->GetTime() > t) return k.get();
  return nullptr;
}

CKeyFrame* CSceneImage::FindKeyFrame(int t) const {
  for (const auto& k : keyFrames_)
    if (!k->IsDeleted() && k->GetTime() == t) return k.get();
  return nullptr;
}

CSceneImage::Placement CSceneImage::PlacementAt(int t) const {
  const CKeyFrame* prev = PrevKeyFrame(t);
  // Only a damaged keyframe list lacks time 0; what is shown stays.
  const CKeyFrame& from = prev ? *prev : currentState_;
  Placement placed{from.GetLeft(), from.GetTop(), from.GetVisible()};
  const CKeyFrame* next = prev ? NextKeyFrame(t) : nullptr;
  if (prev && prev->GetAnimate() && next) {
    int elapsed = t - prev->GetTime();
    int span = next->GetTime() - prev->GetTime();
    placed.left = Interpolate(prev->GetLeft(), next->GetLeft(), elapsed, span);
    placed.top = Interpolate(prev->GetTop(), next->GetTop(), elapsed, span);
  }
  return placed;
}

void CSceneImage::RefreshState(int t) {
  if (const CKeyFrame* prev = PrevKeyFrame(t)) {
    const Placement placed = PlacementAt(t);
    currentState_.CopyFrom(*prev);
    currentState_.SetLeft(placed.left);
    currentState_.SetTop(placed.top);
  }
  currentState_.SetTime(t);
}

void CSceneImage::EvaluateAt(int t) {
  RefreshState(t);
  NotifyChanged();
}

CKeyFrame* CSceneImage::InsertKeyFrame(const CKeyFrame& model, int t, bool animate) {
  auto frame = frameStore_.Make(host_, this);
  frame->CopyFrom(model);
  frame->SetTime(t);
  frame->SetAnimate(animate);
  frame->SetDeletedFlag(false);
  // The list is sorted by time: the place after the last keyframe not later than t,
  // searched from the end, where keyframes read in time order go.
  int at = keyFrames_.RawCount();
  while (at > 0 && keyFrames_.RawAt(at - 1)->GetTime() > t) --at;
  CKeyFrame* raw = keyFrames_.Insert(at, std::move(frame));
  if (host_) host_->RecordUndo(UndoKind::Added, raw);
  return raw;
}

CKeyFrame* CSceneImage::AddKeyFrame(int t) {
  if (IsDeleted() || t < 0 || t >= kTimeUnits) return nullptr;
  // Keyframes read from a file arrive in time order: after a live last one, nothing at t
  // or later exists and the last one is the previous keyframe, so nothing is searched.
  CKeyFrame* last = keyFrames_.RawAt(keyFrames_.RawCount() - 1);
  if (last && !last->IsDeleted() && last->GetTime() < t) return InsertKeyFrame(*last, t, false);
  if (FindKeyFrame(t)) return nullptr;
  CKeyFrame* prev = PrevKeyFrame(t);
  return InsertKeyFrame(prev ? *prev : currentState_, t, false);
}

int CSceneImage::ShownTime() const {
  return state_.container ? state_.container->GetShownTime() : currentState_.GetTime();
}

bool CSceneImage::IsFreeKeyFrameTime(int t) const {
  return t > 0 && t < kTimeUnits && !FindKeyFrame(t);
}

bool CSceneImage::MoveKeyFrame(int from, int to) {
  if (IsDeleted() || from <= 0 || !IsFreeKeyFrameTime(to)) return false;
  CKeyFrame* frame = FindKeyFrame(from);
  if (!frame) return false;
  // The entry keeps the time and the place among the keyframes of that time.
  if (host_) host_->RecordUndo(UndoKind::Reordered, frame);
  frame->SetTime(to);
  // The list stays sorted: the frame goes before the first other keyframe after it.
  int index = 0;
  for (const auto& k : keyFrames_) {
    if (k.get() == frame) continue;
    if (k->GetTime() > to) break;
    ++index;
  }
  MoveKeyFrameToRawIndex(frame, index);
  EvaluateAt(ShownTime());
  return true;
}

CKeyFrame* CSceneImage::CopyKeyFrame(int from, int to) {
  if (IsDeleted() || !IsFreeKeyFrameTime(to)) return nullptr;
  const CKeyFrame* source = FindKeyFrame(from);
  if (!source) return nullptr;
  CKeyFrame* copy = InsertKeyFrame(*source, to, source->GetAnimate());
  EvaluateAt(ShownTime());
  return copy;
}

int CSceneImage::MoveKeyFrameToRawIndex(CKeyFrame* frame, int index) {
  return keyFrames_.MoveToRawIndex(frame, index);
}

bool CSceneImage::RemoveKeyFrame(int t) {
  if (IsDeleted() || t <= 0 || t >= kTimeUnits) return false;
  CKeyFrame* frame = FindKeyFrame(t);
  if (!frame) return false;
  frame->SetDeletedFlag(true);
  if (host_) host_->RecordUndo(UndoKind::Deleted, frame);
  EvaluateAt(ShownTime());
  return true;
}

bool CSceneImage::HasKeyFrameAt(int t) const {
  return FindKeyFrame(t) != nullptr;
}

bool CSceneImage::CanCreateTween(int t) const {
  CKeyFrame* prev = PrevKeyFrame(t);
  return NextKeyFrame(t) && prev && !prev->GetAnimate();
}

bool CSceneImage::CanDeleteTween(int t) const {
  CKeyFrame* prev = PrevKeyFrame(t);
  return NextKeyFrame(t) && prev && prev->GetAnimate();
}

bool CSceneImage::SetTween(int t, bool animate) {
  CKeyFrame* prev = PrevKeyFrame(t);
  if (IsDeleted() || !NextKeyFrame(t) || !prev) return false;
  // Already so: nothing to record, so that undo never meets an empty step.
  if (prev->GetAnimate() == animate) return true;
  if (host_) host_->RecordUndo(UndoKind::Modified, prev);
  prev->SetAnimate(animate);
  EvaluateAt(t);
  NotifyChanged();
  return true;
}

bool CSceneImage::CreateTween(int t) {
  return SetTween(t, true);
}
bool CSceneImage::DeleteTween(int t) {
  return SetTween(t, false);
}

int CSceneImage::GetLastKeyFrameTime() const {
  int last = 0;
  for (const auto& k : keyFrames_)
    if (!k->IsDeleted()) last = k->GetTime();
  return last;
}

Rect CSceneImage::GetRect() const {
  int left = currentState_.GetLeft();
  int top = currentState_.GetTop();
  return Rect{left, top, left + state_.width, top + state_.height};
}

Rect CSceneImage::GetViewRect() const {
  Rect r = GetRect();
  Point origin = host_ ? host_->GetDesignOrigin() : Point{};
  return Rect{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

void CSceneImage::SetRect(int x, int y, int w, int h) {
  if (IsDeleted()) return;
  w = std::max(w, 1);
  h = std::max(h, 1);
  Point origin = host_ ? host_->GetDesignOrigin() : Point{};
  x -= origin.x;
  y -= origin.y;
  const bool moved = x != currentState_.GetLeft() || y != currentState_.GetTop();
  if (!moved && w == state_.width && h == state_.height) return;

  CUndoGroup group(host_);
  Record(UndoKind::Modified);
  // The size belongs to the image; only a change of position touches a keyframe: the one
  // at the time shown, added there when there is none (a tween is thereby split).
  if (moved) {
    const int t = currentState_.GetTime();
    if (CKeyFrame* frame = KeyFrameToEdit(t)) {
      frame->SetLeft(x);
      frame->SetTop(y);
      currentState_.CopyFrom(*frame);
      currentState_.SetTime(t);
    }
  }
  state_.width = w;
  state_.height = h;
  group.End();
  NotifyChanged();
}

CKeyFrame* CSceneImage::KeyFrameToEdit(int t) {
  if (CKeyFrame* frame = FindKeyFrame(t)) {
    if (host_) host_->RecordUndo(UndoKind::Modified, frame);
    return frame;
  }
  return AddKeyFrame(t);
}

void CSceneImage::MoveTo(int x, int y) {
  SetRect(x, y, state_.width, state_.height);
}

void CSceneImage::SetVisible(bool flag) {
  if (IsDeleted() || currentState_.GetVisible() == flag) return;
  CUndoGroup group(host_);
  Record(UndoKind::Modified);
  currentState_.SetVisible(flag);
  int t = currentState_.GetTime();
  if (CKeyFrame* frame = FindKeyFrame(t)) {
    if (host_) host_->RecordUndo(UndoKind::Modified, frame);
    frame->SetVisible(flag);
  } else if (CKeyFrame* added = AddKeyFrame(t)) {
    // Keeps the position shown and the segment's tween, which is thereby split.
    added->CopyFrom(currentState_);
  }
  group.End();
  NotifyChanged();
}

template <typename Apply>
void CSceneImage::SetAnchor(int current, int mode, Apply apply) {
  if (IsDeleted() || current == mode) return;
  CUndoGroup group(host_);
  Record(UndoKind::Modified);
  if (CKeyFrame* frame = KeyFrameToEdit(currentState_.GetTime())) {
    apply(*frame);
    currentState_.CopyFrom(*frame);
  }
  group.End();
  NotifyChanged();
}

void CSceneImage::SetHoriAnchor(int mode) {
  SetAnchor(currentState_.GetHoriStretch(), mode, [mode](CKeyFrame& k) { k.SetHoriStretch(mode); });
}

void CSceneImage::SetVertAnchor(int mode) {
  SetAnchor(currentState_.GetVertStretch(), mode, [mode](CKeyFrame& k) { k.SetVertStretch(mode); });
}

bool CSceneImage::IsVisibleNow() const {
  return !IsDeleted() && currentState_.GetVisible();
}

bool CSceneImage::HitTest(Point viewPoint) const {
  return IsVisibleNow() && RectContains(GetViewRect(), viewPoint);
}

bool CSceneImage::IsSelected() const {
  return !IsDeleted() && state_.container && state_.container->IsInSelection(this);
}

void CSceneImage::OnDesignAreaResized(int oldWidth, int oldHeight, int newWidth, int newHeight) {
  auto adjust = [this](bool stretch, int& size, int oldSize, int newSize, auto getPos, auto setPos,
                       auto getAnchor) {
    // An area of no size (a damaged file) gives no proportion to keep: nothing moves.
    if (oldSize <= 0) return;
    if (stretch) {
      size = AddClamped(size, AddClamped(newSize, -oldSize));
    } else {
      for (const auto& k : keyFrames_) {
        int anchor = getAnchor(*k);
        if (anchor == 1) {
          setPos(*k, AddClamped(getPos(*k), AddClamped(newSize, -oldSize)));
        } else if (anchor == 2 && oldSize > 0) {
          // Keeps the centre at the same proportion of the area.
          int half = size / 2;
          double centre = static_cast<double>(getPos(*k)) + half;
          setPos(*k, TruncToInt(centre * newSize / oldSize - half));
        }
      }
    }
    if (size <= 0) size = 1;
  };
  adjust(
      state_.isHoriStretch, state_.width, oldWidth, newWidth, [](const CKeyFrame& k) { return k.GetLeft(); },
      [](CKeyFrame& k, int v) { k.SetLeft(v); }, [](const CKeyFrame& k) { return k.GetHoriStretch(); });
  adjust(
      state_.isVertStretch, state_.height, oldHeight, newHeight,
      [](const CKeyFrame& k) { return k.GetTop(); }, [](CKeyFrame& k, int v) { k.SetTop(v); },
      [](const CKeyFrame& k) { return k.GetVertStretch(); });
  EvaluateAt(currentState_.GetTime());
}

void CSceneImage::StartAnimation() {
  if (!state_.element) return;
  CGifAnimation::StartAnimation(animation_, state_.element->GetPicture(), state_.element->GetFileName());
}

void CSceneImage::StopAnimation() {
  CGifAnimation::StopAnimation(animation_);
}

void CSceneImage::StepAnimation() {
  CGifAnimation::StepAnimation(animation_.get());
}

bool CSceneImage::IsAnimated() const {
  return state_.element && state_.element->IsAnimated();
}

}  // namespace pelio
