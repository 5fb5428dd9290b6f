#pragma once
// The pictures of image elements converted for drawing, once per element and frame, so
// that painting never converts. Any view drawing elements keeps one and hands it the
// document's hints: a reload drops the element's pictures, closing the project drops all.
// An entry also notices by itself when its element holds a different picture.
#include <QImage>
#include <unordered_map>
#include <vector>

#include "model/ViewHint.h"

namespace pelio {

class CGdipImage;
class CGifAnimation;
class CImageElement;
class CSceneObject;

class CPictureCache {
 public:
  // The element's still picture (its first frame); a null image when it has none.
  const QImage& Still(const CImageElement* element);
  // The frame the animation shows now, for an animation of element's file.
  const QImage& Frame(const CImageElement* element, const CGifAnimation& animation);

  void Drop(const CImageElement* element);
  void Clear();
  // Drops what the hint makes stale: 101 everything, 153 the reloaded element.
  void OnHint(Hint hint, const CSceneObject* object);

  // Converted pictures held, frames included (for tests).
  int Size() const;

 private:
  struct Entry {
    const CGdipImage* source = nullptr;
    QImage still;
    bool stillMade = false;
    std::vector<QImage> frames;
  };
  Entry& EntryOf(const CImageElement* element);

  std::unordered_map<const CImageElement*, Entry> entries_;
};

}  // namespace pelio
