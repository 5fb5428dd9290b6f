#pragma once
// The library view's thumbnails: each element's picture (or the library's sound picture)
// fitted into the grid's picture area, made once and kept until the element reloads or
// the project closes, so that painting only copies pixels.
#include <QImage>
#include <QRect>
#include <unordered_map>

namespace pelio {

class CElement;
class CElementsLibrary;
class CGdipImage;

class CElementThumbnails {
 public:
  struct Thumbnail {
    QImage image;  // empty when the element has no picture to show
    QRect place;   // where in the picture area (relative to its top-left corner), logical pixels
  };

  // The thumbnail for area (logical size) at the device pixel ratio; made on first use.
  const Thumbnail& Get(const CElement& element, const CElementsLibrary& library, QSize area, qreal dpr);
  // Forgets one element (reloaded), or all of them (another project or screen).
  void Drop(const CElement* element);
  void Clear();
    // How many thumbnails were made since construction.
  int MadeCount() const { return made_; }

 private:
  struct Entry {
    const CGdipImage* source = nullptr;
    bool made = false;
    Thumbnail thumbnail;
  };
  Thumbnail Make(const CGdipImage* picture, QSize area, qreal dpr);

  const Thumbnail& Find(Entry& entry, const CGdipImage* picture);

  std::unordered_map<const CElement*, Entry> cache_;
  // Every sound shows the library's one sound picture.
  Entry sound_;
  QSize area_;
  qreal dpr_ = 0;
  int made_ = 0;
};

}  // namespace pelio
