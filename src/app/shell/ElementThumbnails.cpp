/*
 * Makes and caches the scaled pictures the library view paints. Get picks the cache entry and Find
 * remakes it when its source picture has changed. All entries belong to one area size and pixel
 * ratio, so a change of either empties the cache.
 */
#include "shell/ElementThumbnails.h"

#include <cmath>

#include "imaging/DrawGeometry.h"
#include "imaging/GdipImage.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "shell/PictureImage.h"

namespace pelio {

namespace {

const CGdipImage* PictureOf(const CElement& element, const CElementsLibrary& library) {
  if (element.IsImage()) return static_cast<const CImageElement&>(element).GetPicture();
  if (element.IsSound()) return library.GetSoundPicture();
  return nullptr;
}

}  // namespace

const CElementThumbnails::Thumbnail& CElementThumbnails::Get(const CElement& element,
                                                              const CElementsLibrary& library, QSize area,
                                                              qreal dpr) {
  if (area != area_ || dpr != dpr_) {
    Clear();
    area_ = area;
    dpr_ = dpr;
  }
  const CGdipImage* picture = PictureOf(element, library);
  // The returned reference points into the cache and must not be kept past Drop or Clear.
  return Find(element.IsSound() ? sound_ : cache_[&element], picture);
}

const CElementThumbnails::Thumbnail& CElementThumbnails::Find(Entry& entry, const CGdipImage* picture) {
  // A reload that swapped the picture without telling the view still gets a fresh one.
  if (!entry.made || entry.source != picture) {
    entry.source = picture;
    entry.thumbnail = Make(picture, area_, dpr_);
    // Set even when Make returned an empty thumbnail, so a missing picture is not tried again at
    // each paint.
    entry.made = true;
  }
  return entry.thumbnail;
}

CElementThumbnails::Thumbnail CElementThumbnails::Make(const CGdipImage* picture, QSize area, qreal dpr) {
  Thumbnail t;
  if (!picture || !picture->IsValid()) return t;
  const Rect fit = FitRect(Rect{0, 0, area.width(), area.height()}, picture->GetWidth(), picture->GetHeight());
  // Rect's right and bottom lie just outside, while QRect's corner is the last pixel inside, hence
  // the -1.
  t.place = QRect(QPoint(fit.left, fit.top), QPoint(fit.right - 1, fit.bottom - 1));
  if (t.place.isEmpty()) return t;
  const QImage full = PictureToQImage(*picture);
  if (full.isNull()) return t;
  ++made_;
  // Scaled to device pixels: a place of 96 by 72 at ratio 1.5 gives an image of 144 by 108.
  const QSize pixels(static_cast<int>(std::lround(t.place.width() * dpr)),
                     static_cast<int>(std::lround(t.place.height() * dpr)));
  t.image = full.size() == pixels ? full : full.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  t.image.setDevicePixelRatio(dpr);
  return t;
}

void CElementThumbnails::Drop(const CElement* element) {
  // Sounds share sound_ and are not in this map, so dropping one changes nothing.
  cache_.erase(element);
}

void CElementThumbnails::Clear() {
  cache_.clear();
  sound_ = Entry{};
}

}  // namespace pelio
