/*
 * Converts element pictures to QImage on first request and returns references into a map keyed by
 * element pointer. Still and Frame both go through EntryOf, which empties an entry once its
 * element holds another picture. OnHint discards entries when the document reports a reload or
 * deleted contents.
 */
#include "canvas/PictureCache.h"

#include "imaging/GifAnimation.h"
#include "model/ImageElement.h"
#include "shell/PictureImage.h"

namespace pelio {

namespace {

const QImage& NullImage() {
  static const QImage none;
  return none;
}

}  // namespace

CPictureCache::Entry& CPictureCache::EntryOf(const CImageElement* element) {
  Entry& entry = entries_[element];
  if (entry.source != element->GetPicture()) {
    entry = Entry();
    entry.source = element->GetPicture();
  }
  return entry;
}

const QImage& CPictureCache::Still(const CImageElement* element) {
  if (!element || !element->GetPicture()) return NullImage();
  Entry& entry = EntryOf(element);
  // The flag records the attempt, so a conversion that yields a null image is not repeated at
  // every paint.
  if (!entry.stillMade) {
    entry.still = PictureToQImage(*entry.source);
    entry.stillMade = true;
  }
  return entry.still;
}

// The reference lasts until the entry is dropped or reset, or its frame list grows; copy the
// QImage to keep it longer.
const QImage& CPictureCache::Frame(const CImageElement* element, const CGifAnimation& animation) {
  const int frame = animation.GetSelectedFrame();
  if (!element || !element->GetPicture() || frame < 0 ||
      static_cast<unsigned>(frame) >= animation.GetFrameCount())
    return NullImage();
  Entry& entry = EntryOf(element);
  if (entry.frames.size() < animation.GetFrameCount()) entry.frames.resize(animation.GetFrameCount());
  QImage& image = entry.frames[static_cast<size_t>(frame)];
  // Frames are converted one by one as they are selected, and a null result is tried again next
  // time.
  if (image.isNull()) image = AnimationFrameToQImage(animation);
  return image;
}

void CPictureCache::Drop(const CImageElement* element) {
  entries_.erase(element);
}

void CPictureCache::Clear() {
  entries_.clear();
}

void CPictureCache::OnHint(Hint hint, const CSceneObject* object) {
  switch (hint) {
    case Hint::ContentsDeleted:
      Clear();
      break;
    case Hint::ElementReloaded:
      if (object && object->GetType() == ObjectType::ImageElement)
        Drop(static_cast<const CImageElement*>(object));
      break;
    default:
      break;
  }
}

int CPictureCache::Size() const {
  int count = 0;
  for (const auto& [element, entry] : entries_) {
    count += entry.still.isNull() ? 0 : 1;
    for (const QImage& frame : entry.frames) count += frame.isNull() ? 0 : 1;
  }
  return count;
}

}  // namespace pelio
