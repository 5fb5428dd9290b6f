#pragma once
// Where canvas coordinates land on the screen. Canvas coordinates are design-area pixels
// plus the design-area origin (what the model calls view coordinates); the origin is
// where the design area starts in the scrolled content. At 100 % a canvas point is the
// widget point plus the scroll position; at other zooms one design pixel covers `zoom`
// widget pixels, counted from the origin. Logical widget pixels throughout: Qt maps them
// to the device pixel ratio.
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "env/Geometry.h"

namespace pelio {

class CCanvasTransform {
 public:
  static constexpr double kMinZoom = 0.25;
  static constexpr double kMaxZoom = 8.0;

  double Zoom() const { return zoom_; }
  void SetZoom(double zoom) { zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom); }
  Point Origin() const { return origin_; }
  void SetOrigin(Point origin) { origin_ = origin; }
  QPoint Scroll() const { return scroll_; }
  void SetScroll(QPoint scroll) { scroll_ = scroll; }

  QPointF ToWidget(double x, double y) const {
    return {origin_.x - scroll_.x() + (x - origin_.x) * zoom_,
            origin_.y - scroll_.y() + (y - origin_.y) * zoom_};
  }
  QRectF ToWidget(const Rect& r) const {
    return QRectF(ToWidget(r.left, r.top), ToWidget(r.right, r.bottom));
  }
  // The rectangle on whole widget pixels (exact at 100 %), for handles and frames.
  Rect ToWidgetPixels(const Rect& r) const {
    const QRectF f = ToWidget(r);
    return Rect{Round(f.left()), Round(f.top()), Round(f.right()), Round(f.bottom())};
  }
  // The exact canvas position of a widget point (fractions between design pixels).
  QPointF ToCanvas(QPointF widget) const {
    return {origin_.x + (widget.x() + scroll_.x() - origin_.x) / zoom_,
            origin_.y + (widget.y() + scroll_.y() - origin_.y) / zoom_};
  }
  // The design pixel under a widget point.
  Point ToCanvasPixel(QPointF widget) const {
    const QPointF c = ToCanvas(widget);
    return Point{static_cast<int>(std::floor(c.x())), static_cast<int>(std::floor(c.y()))};
  }

 private:
  static int Round(double v) { return static_cast<int>(std::lround(v)); }

  double zoom_ = 1.0;
  Point origin_{};
  QPoint scroll_{};
};

}  // namespace pelio
