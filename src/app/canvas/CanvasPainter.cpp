/*
 * Draws the scene canvas back to front: surround and framed design area, the background
 * container's images, the current container's images, then the motion path, selection handles,
 * drag frames and sample text. Model positions stay in canvas coordinates and pass through the
 * transform just before drawing, so zoom is applied in one place. The steps share one painter:
 * those that change its pen, brush, font or matrix wrap themselves in save and restore, while the
 * pixmap smoothing hint carries over and is set again before each picture.
 */
#include "canvas/CanvasPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cstdlib>

#include "canvas/CanvasTransform.h"
#include "canvas/PictureCache.h"
#include "document/PelioSceneDoc.h"
#include "env/Handles.h"
#include "imaging/DrawGeometry.h"
#include "imaging/GdipImage.h"
#include "model/Action.h"
#include "model/Background.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "res/Strings.h"
#include "shell/CanvasFont.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

QRectF ToQRectF(const Rect& r) {
  return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Moves all four edges outwards, so the size grows by twice the amount: 10..110 grown by 1 becomes
// 9..111, leaving a one-pixel ring for a frame around the original area.
Rect Grown(const Rect& r, int by) {
  return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// From 200 % on a designer wants to see the pixels; below that a picture is smoothed
// whenever it is not copied pixel for pixel.
bool SmoothAt(double zoom, const QRectF& target, const QImage& picture) {
  if (zoom >= 2.0) return false;
  // At zoom 1 a 100 x 80 picture drawn into 100 x 80 is copied unsmoothed, but into 120 x 80 it is
  // smoothed; at zoom 1.5 both are.
  return zoom != 1.0 || target.width() != picture.width() || target.height() != picture.height();
}

const QColor kHandleBlue(0, 0, 255);
const QColor kPrimaryRed(255, 0, 0);
const QColor kMotionPathColour(220, 0, 140);

}  // namespace

void CCanvasPainter::Paint(const CPelioSceneDoc* doc, const Rect& design, const CanvasOverlay& overlay) {
  const Rect designW = t_.ToWidgetPixels(design);
  const bool open = doc && doc->IsOpen();
  const CBackground* background = open ? doc->GetBackground() : nullptr;
  // Every pixel once: the surround around the framed design area, then the area itself
  // in the background colour (white without a background).
  FillAround(Grown(designW, 1), SurroundColor());
  DrawFrame(Grown(designW, 1));
  p_.fillRect(ToQRectF(designW), background ? FromColorRef(background->GetBKColor()) : QColor(Qt::white));
  // Past this point doc is non-null and open, which the calls below rely on.
  if (!open) return;

  const CSceneContainer* current = doc->GetCurrentContainer();
  DrawHandles(Grown(designW, 1), kHandleBlue);
  // The background lies beneath the current container. When it is itself the current one it is
  // skipped here, or its images would be painted twice.
  if (background && background != current) DrawImages(*background);
  if (current) {
    DrawImages(*current);
    if (overlay.motionPath && current->GetType() == ObjectType::Action && current->GetPrimary())
      DrawMotionPath(*current->GetPrimary());
    DrawSelection(*current, overlay);
  }
  if (overlay.designFrameShown) DrawFrame(Grown(t_.ToWidgetPixels(overlay.designFrame), 1));
  if (overlay.bandShown) {
    // The band may be dragged in any direction, so its corners are sorted after mapping: widget
    // corners (50, 80) and (20, 10) give left 20, top 10, right 50, bottom 80.
    const QPointF a = t_.ToWidget(overlay.bandLeft, overlay.bandTop);
    const QPointF b = t_.ToWidget(overlay.bandRight, overlay.bandBottom);
    DrawFrame(Rect{static_cast<int>(std::lround(std::min(a.x(), b.x()))),
                   static_cast<int>(std::lround(std::min(a.y(), b.y()))),
                   static_cast<int>(std::lround(std::max(a.x(), b.x()))),
                   static_cast<int>(std::lround(std::max(a.y(), b.y())))});
  }
  // A non-null background implies an open document, so doc can be dereferenced here.
  if (background && background->GetPreviewColor()) DrawSampleLines(*doc, design);
}

void CCanvasPainter::SetSmooth(bool smooth) {
  // Each change of the hints costs the paint engine a state update; most images agree.
  if (smooth == p_.testRenderHint(QPainter::SmoothPixmapTransform)) return;
  p_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void CCanvasPainter::FillAround(const Rect& r, const QColor& colour) {
  // QRect's right() and bottom() name the last pixel inside, hence the + 1 for an exclusive edge.
  // Clamping keeps every strip's size from going negative when r reaches past the viewport: with
  // 800 pixels from 0, a left edge of -50 becomes 0 and the left strip is empty.
  const QRect all = p_.viewport();
  const int left = std::clamp(r.left, all.left(), all.right() + 1);
  const int right = std::clamp(r.right, all.left(), all.right() + 1);
  const int top = std::clamp(r.top, all.top(), all.bottom() + 1);
  const int bottom = std::clamp(r.bottom, all.top(), all.bottom() + 1);
  // The top and bottom strips take the full width and the side strips only the height between
  // them, so no pixel is filled twice.
  p_.fillRect(QRect(all.left(), all.top(), all.width(), top - all.top()), colour);
  p_.fillRect(QRect(all.left(), bottom, all.width(), all.bottom() + 1 - bottom), colour);
  p_.fillRect(QRect(all.left(), top, left - all.left(), bottom - top), colour);
  p_.fillRect(QRect(right, top, all.right() + 1 - right, bottom - top), colour);
}

void CCanvasPainter::DrawImages(const CSceneContainer& container) {
  // The back image first, so that index 0 ends up in front.
  for (int i = container.RawImageCount() - 1; i >= 0; --i) DrawImage(*container.RawImageAt(i));
}

void CCanvasPainter::DrawImage(const CSceneImage& image) {
  if (!image.IsVisibleNow()) return;
  const CImageElement* element = image.GetElement();
  if (!element || !element->GetPicture()) return;
  const Rect view = image.GetViewRect();
  const QRectF target = t_.ToWidget(view);
  if (const CGifAnimation* animation = image.GetAnimation()) {
    // A running animation fills the image's rectangle; the fill mode is not used.
    const QImage& frame = cache_.Frame(element, *animation);
    SetSmooth(SmoothAt(t_.Zoom(), target, frame));
    p_.drawImage(target, frame);
    return;
  }
  const QImage& still = cache_.Still(element);
  if (still.isNull()) return;
  const CGdipImage& picture = *element->GetPicture();
  const Rect share =
      DecodedShareRect(view.left, view.top, image.GetWidth(), image.GetHeight(), picture.GetDecodedWidth(),
                       picture.GetDecodedHeight(), picture.GetWidth(), picture.GetHeight());
  // Align 1 stretches the still over its whole share of the view; any other value repeats it in
  // tiles at its own size.
  if (image.GetAlign() == 1) {
    const QRectF shareW = t_.ToWidget(share);
    SetSmooth(SmoothAt(t_.Zoom(), shareW, still));
    p_.drawImage(shareW, still);
    return;
  }
  // A tile keeps the still's scale, so zoom alone decides the smoothing.
  SetSmooth(t_.Zoom() < 2.0 && t_.Zoom() != 1.0);
  // The source rectangle has the tile's size, so a tile narrower than the still is cropped, not
  // squeezed: 30 units of a 100-wide still show its left 30 columns.
  for (const Rect& tile : TileRects(share, still.width(), still.height()))
    p_.drawImage(t_.ToWidget(tile), still, QRectF(0, 0, tile.right - tile.left, tile.bottom - tile.top));
}

void CCanvasPainter::DrawSelection(const CSceneContainer& container, const CanvasOverlay& overlay) {
  const auto& selection = container.GetSelection();
  auto shown = [](const CSceneImage* image) { return image && image->IsVisibleNow(); };
  // Walks from the last selected entry to the first. Drag frames are drawn only for images that
  // are both selected and visible; other entries of the overlay are passed over.
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    const CSceneImage* image = *it;
    if (!shown(image)) continue;
    DrawHandles(t_.ToWidgetPixels(image->GetViewRect()), image == selection.back() ? kPrimaryRed : Qt::black);
    for (const auto& frame : overlay.imageFrames)
      if (frame.image == image) DrawFrame(t_.ToWidgetPixels(frame.rect));
  }
  // The last entry's handles stay on top of every frame.
  if (!selection.empty() && shown(selection.back()))
    DrawHandles(t_.ToWidgetPixels(selection.back()->GetViewRect()), kPrimaryRed);
}

void CCanvasPainter::DrawHandles(const Rect& widgetRect, const QColor& colour) {
  for (const Rect& handle : GetHandleRects(widgetRect)) p_.fillRect(ToQRectF(handle), colour);
}

void CCanvasPainter::DrawFrame(const Rect& r) {
  // Only a frame wider and taller than 2 pixels is drawn. Filled strips stay exact at
  // any device pixel ratio.
  if (r.right - r.left <= 2 || r.bottom - r.top <= 2) return;
  const int w = r.right - r.left, h = r.bottom - r.top;
  // right and bottom are exclusive, so the far strips start one pixel inside: a rectangle from 0
  // to 10 gets columns 0 and 9. The strips overlap at the corners, which opaque black hides.
  p_.fillRect(QRectF(r.left, r.top, w, 1), Qt::black);
  p_.fillRect(QRectF(r.left, r.bottom - 1, w, 1), Qt::black);
  p_.fillRect(QRectF(r.left, r.top, 1, h), Qt::black);
  p_.fillRect(QRectF(r.right - 1, r.top, 1, h), Qt::black);
}

void CCanvasPainter::DrawSampleLines(const CPelioSceneDoc& doc, const Rect& design) {
  const CBackground& bg = *doc.GetBackground();
  struct Line {
    std::string_view text;
    uint32_t colour;
  };
  const Line lines[] = {
      {str::CanvasSampleFriend, bg.GetFriendColor()},   {str::CanvasSampleFriendText, bg.GetMsgColor()},
      {str::CanvasSampleSelf, bg.GetSelfColor()},       {str::CanvasSampleSelfText, bg.GetMsgColor()},
      {str::CanvasSampleRequest, bg.GetSysLinkColor()}, {str::CanvasSampleRefused, bg.GetSysMsgColor()},
  };
  p_.save();
  // The lines belong to the chat window being designed, so they grow with the zoom.
  const QPointF origin = t_.ToWidget(design.left, design.top);
  p_.translate(origin);
  // Scaling after the translation leaves the origin unscaled and multiplies only the offsets: at
  // zoom 2 the first line, at y 10, starts 20 pixels below the design area's top.
  p_.scale(t_.Zoom(), t_.Zoom());
  p_.setFont(CanvasFont());
  int y = 10;
  for (const Line& line : lines) {
    p_.setPen(FromColorRef(line.colour));
    // The box is far wider than a line needs and clipping is off, so long text is not cut. The six
    // lines start at y 10, 30, 50, 70, 90 and 110.
    p_.drawText(QRectF(10, y, 4000, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Q(line.text));
    y += 20;
  }
  p_.restore();
}

void CCanvasPainter::DrawMotionPath(const CSceneImage& image) {
  // Two keyframes are the least that make a path; this also guarantees that stops.front() exists
  // below.
  if (image.IsDeleted() || image.KeyFrameCount() < 2) return;
  // The design-area origin, as the image's view rectangle applies it.
  const Point origin{image.GetViewRect().left - image.GetRect().left,
                     image.GetViewRect().top - image.GetRect().top};
  std::vector<std::pair<QPointF, bool>> stops;
  for (int i = 0; i < image.KeyFrameCount(); ++i) {
    const CKeyFrame* k = image.KeyFrameAt(i);
    // The path joins image centres, not corners. Dividing by 2.0 keeps the half pixel of odd
    // sizes: a width of 25 adds 12.5. The image's one size serves all its keyframes.
    const double cx = origin.x + k->GetLeft() + image.GetWidth() / 2.0;
    const double cy = origin.y + k->GetTop() + image.GetHeight() / 2.0;
    // On pixel centres, so that the thin line stays crisp.
    stops.emplace_back(t_.ToWidget(cx, cy) + QPointF(0.5, 0.5), k->GetAnimate());
  }
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path(stops.front().first);
  for (size_t i = 1; i < stops.size(); ++i) path.lineTo(stops[i].first);
  p_.setPen(QPen(kMotionPathColour, 1, Qt::DotLine));
  p_.setBrush(Qt::NoBrush);
  p_.drawPath(path);
  // Back to a solid line for the dots' outlines. They are drawn after the path, so their fill
  // covers the dotted line beneath.
  p_.setPen(QPen(kMotionPathColour, 1));
  for (const auto& [at, tween] : stops) {
    // Filled where a tween starts: the image glides from there to the next keyframe.
    p_.setBrush(tween ? QBrush(kMotionPathColour) : QBrush(Qt::white));
    p_.drawEllipse(at, 3.0, 3.0);
  }
  p_.restore();
}

}  // namespace pelio
