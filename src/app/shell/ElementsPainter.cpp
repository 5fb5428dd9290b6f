/*
 * Paints the library cells that meet an area, reusing what earlier paints made. Paint asks the
 * grid for a range of places, walks the library up to its end and calls PaintCell, which layers
 * ring, thumbnail, missing mark and label. Thumbnails and labels are kept by element address, so
 * the owner has to call Forget or Clear when an element's content or the project changes; LabelOf
 * notices a changed name by itself.
 */
#include "shell/ElementsPainter.h"

#include <QPainter>
#include <algorithm>

#include "model/ElementsLibrary.h"

namespace pelio {

namespace {

const QColor kSelectedFill(49, 106, 197);
const QColor kFrameFill(236, 233, 216);
const QColor kMissing(200, 30, 30);

// Fills outer but for inner (which lies inside it).
void FillRing(QPainter& painter, const QRect& outer, const QRect& inner, const QColor& colour) {
  // QRect's right and bottom are inclusive, hence the steps of 1. The top and bottom strips take
  // the full width and the side strips just the inner height, so no pixel is filled twice.
  painter.fillRect(QRect(outer.topLeft(), QPoint(outer.right(), inner.top() - 1)), colour);
  painter.fillRect(QRect(QPoint(outer.left(), inner.bottom() + 1), outer.bottomRight()), colour);
  painter.fillRect(QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())), colour);
  painter.fillRect(QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom())), colour);
}

// A red border and a red disc with an exclamation mark over a thumbnail frame: the file
// is gone. Drawn once per pixel ratio.
QImage MissingMark(qreal dpr) {
  static QImage mark;
  // One image is kept, for the last ratio asked; another ratio replaces it.
  if (!mark.isNull() && mark.devicePixelRatio() == dpr) return mark;
  const int size = CElementsGrid::kFrameSize;
  mark = QImage(QSize(size, size) * dpr, QImage::Format_ARGB32_Premultiplied);
  mark.setDevicePixelRatio(dpr);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kMissing, 2));
  painter.drawRect(QRectF(1, 1, size - 2, size - 2));
  const QRectF disc(size - 22, 4, 18, 18);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMissing);
  painter.drawEllipse(disc);
  painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(disc.center().x(), disc.top() + 4), QPointF(disc.center().x(), disc.top() + 10.5));
  painter.drawPoint(QPointF(disc.center().x(), disc.top() + 14));
  painter.end();
  return mark;
}

}  // namespace

CElementsPainter::CElementsPainter() {
  labelFont_.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                          QStringLiteral("sans-serif")});
  // A size in pixels keeps the text in proportion to the grid's fixed label area, whatever the
  // screen's DPI.
  labelFont_.setPixelSize(11);
  labelFont_.setWeight(QFont::Normal);
}

void CElementsPainter::Forget(const CElement* element) {
  thumbnails_.Drop(element);
  labels_.erase(element);
}

void CElementsPainter::Clear() {
  // The keys are raw addresses, which elements of the next project may reuse, so both caches must
  // be emptied together.
  thumbnails_.Clear();
  labels_.clear();
}

void CElementsPainter::Paint(QPainter& painter, const QRect& area, const CElementsLibrary* library,
                             const CElementsGrid& grid, const CElement* selected,
                             const std::unordered_set<const CElement*>& missing) {
  painter.fillRect(area, Qt::white);
  if (!library) return;
  int first = 0, last = 0;
  grid.PlacesIn(area, first, last);
  if (first >= last) return;
  painter.save();
  painter.setFont(labelFont_);
  // One walk over the list: places count live elements only.
  int place = 0;
  for (int i = 0; i < library->RawElementCount() && place < last; ++i) {
    const CElement* element = library->RawElementAt(i);
    // Deleted elements take no place: if raw index 1 is deleted, raw indices 0, 2 and 3 are places
    // 0, 1 and 2. Elements before first are still walked, to count them.
    if (element->IsDeleted()) continue;
    if (place >= first)
      PaintCell(painter, grid, place, *element, *library, element == selected, missing.count(element) != 0);
    ++place;
  }
  painter.restore();
}

void CElementsPainter::PaintCell(QPainter& painter, const CElementsGrid& grid, int place, const CElement& element,
                                 const CElementsLibrary& library, bool selected, bool missing) {
  // The selection square under the white frame shows only as a border around it; the
  // frame itself is the white of the background.
  const QRect frame = grid.FrameRect(place);
  FillRing(painter, grid.SelectionRect(place, selected), frame, selected ? kSelectedFill : kFrameFill);
  const QRect picture = grid.PictureRect(place);
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const CElementThumbnails::Thumbnail& thumb = thumbnails_.Get(element, library, picture.size(), dpr);
  // The thumbnail's own place is relative to the picture area, so the area's corner is added. A
  // null image leaves the cell white.
  if (!thumb.image.isNull()) painter.drawImage(thumb.place.topLeft() + picture.topLeft(), thumb.image);

  if (missing) painter.drawImage(frame.topLeft(), MissingMark(dpr));

  const QRect label = grid.LabelRect(place);
  const QFontMetrics metrics(labelFont_);
  const Label& name = LabelOf(element, metrics, label.width(), dpr);
  // Centres the name: one 50 pixels wide in the 94 pixel label starts 22 pixels in.
  const QRect text(label.left() + (label.width() - name.width) / 2, label.top(), name.width, metrics.height());
  if (!selected) {
    painter.drawImage(text.topLeft(), name.black);
    return;
  }
  painter.fillRect(text, kSelectedFill);
  painter.setPen(Qt::white);
  painter.drawStaticText(text.topLeft(), name.text);
}

const CElementsPainter::Label& CElementsPainter::LabelOf(const CElement& element, const QFontMetrics& metrics,
                                                         int width, qreal dpr) {
  // A new entry has width 0, which forces the first build even for an empty name, equal to the
  // entry's initial one. The returned reference survives later insertions, but not Forget or
  // Clear.
  Label& label = labels_[&element];
  // The width argument is not compared; that holds while PaintCell passes the grid's fixed label
  // width.
  if (label.name != element.GetName() || label.width == 0 || label.black.devicePixelRatio() != dpr) {
    label.name = element.GetName();
    const QString text = metrics.elidedText(QString::fromStdString(label.name), Qt::ElideRight, width);
    label.text = QStaticText(text);
    label.text.setTextFormat(Qt::PlainText);
    label.text.prepare(QTransform(), labelFont_);
    // At least 1, so an empty name still gets a real image and is not mistaken for a new entry at
    // the next paint.
    label.width = std::max(std::min(metrics.horizontalAdvance(text), width), 1);
    label.black = QImage(QSize(label.width, metrics.height()) * dpr, QImage::Format_ARGB32_Premultiplied);
    label.black.setDevicePixelRatio(dpr);
    label.black.fill(Qt::transparent);
    QPainter painter(&label.black);
    painter.setFont(labelFont_);
    painter.setPen(Qt::black);
    painter.drawStaticText(QPoint(0, 0), label.text);
  }
  return label;
}

}  // namespace pelio
