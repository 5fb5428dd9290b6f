#include "render/SceneRenderer.h"

#include <QPainter>
#include <algorithm>

#include "generation/player/ClientPicture.h"
#include "imaging/DrawGeometry.h"
#include "render/ScenePictures.h"

namespace pelio::render {

namespace {

QRect ToQRect(const Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Rectangles up to this size are left to the painter's clipping.
constexpr int kPainterClipLimit = 1 << 14;

// Larger ones are cut to the part inside the window, drawn from the matching part of the
// picture: Qt's scaling steps lose their precision on rectangles far larger than any window.
void DrawStretched(QPainter& painter, const QImage& picture, const Rect& rect, const QRect& window) {
  const QRect target = ToQRect(rect);
  const QRect visible = target.intersected(window);
  if (visible.isEmpty()) return;
  if (visible == target || (target.width() <= kPainterClipLimit && target.height() <= kPainterClipLimit)) {
    painter.drawImage(target, picture);
    return;
  }
  const double sx = static_cast<double>(picture.width()) / target.width();
  const double sy = static_cast<double>(picture.height()) / target.height();
  const QRectF source((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                      visible.width() * sx, visible.height() * sy);
  painter.drawImage(QRectF(visible), picture, source);
}

void DrawTiled(QPainter& painter, const QImage& picture, const Rect& rect, const Rect& window) {
  for (const Rect& tile : TileRectsWithin(rect, picture.width(), picture.height(), window))
    painter.drawImage(QPoint(tile.left, tile.top), picture,
                      QRect(0, 0, tile.right - tile.left, tile.bottom - tile.top));
}

}  // namespace

void DrawClientPicture(QImage& window, const std::vector<RuntimeImage>& images, std::uint32_t backColor,
                       const CScenePictures& pictures, double ms) {
  window.fill(QColor::fromRgb(static_cast<QRgb>(backColor)));
  QPainter painter(&window);
  // No smoothing: stretched pictures keep hard edges, as the client's web view shows
  // them, and nothing bleeds past a rectangle.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const Rect bounds{0, 0, window.width(), window.height()};
  const QRect qbounds = ToQRect(bounds);
  for (const ClientPictureItem& item : ClientPictureItems(images)) {
    const ScenePicture* picture = pictures.Find(item.image->source);
    if (!picture) continue;
    const QImage& frame = picture->FrameAt(ms);
    if (item.image->tile)
      DrawTiled(painter, frame, item.rect, bounds);
    else
      DrawStretched(painter, frame, item.rect, qbounds);
  }
}

}  // namespace pelio::render
