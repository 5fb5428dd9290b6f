/*
 * Turns a width and an element count into pixel rectangles, and points back into places. The
 * constructor fixes columns and rows; the rectangles are then derived from CellOrigin. PlaceAt and
 * PlacesIn invert that arithmetic for hit tests and repaints, so a change to one side must be
 * matched in the other.
 */
#include "shell/ElementsGrid.h"

#include <algorithm>

namespace pelio {

CElementsGrid::CElementsGrid(int windowWidth, int elementCount, bool open)
    : columns_(1), rows_(1), count_(open ? std::max(elementCount, 0) : 0), open_(open) {
  if (!open) return;
  // A width of 400 gives (400 - 17) / 123 = 3 columns, and 7 elements then need (7 + 2) / 3 = 3
  // rows.
  columns_ = std::max((windowWidth - kMarginLeft) / kColumnPitch, 1);
  rows_ = std::max((count_ + columns_ - 1) / columns_, 1);
}

QSize CElementsGrid::ScrollSize() const {
  if (!open_) return {0, 0};
  return {columns_ * kColumnPitch, rows_ * kRowPitch};
}

QPoint CElementsGrid::CellOrigin(int place) const {
  return {(place % columns_) * kColumnPitch + kMarginLeft, (place / columns_) * kRowPitch + kMarginTop};
}

QRect CElementsGrid::HitRect(int place) const {
  return {CellOrigin(place), QSize(kFrameSize, kHitHeight)};
}

QRect CElementsGrid::FrameRect(int place) const {
  return {CellOrigin(place), QSize(kFrameSize, kFrameSize)};
}

QRect CElementsGrid::PictureRect(int place) const {
  return FrameRect(place).adjusted(1, 1, -1, -1);
}

QRect CElementsGrid::LabelRect(int place) const {
  const QPoint o = CellOrigin(place);
  return {o + QPoint(0, 99), QSize(kFrameSize, kRowPitch - 99)};
}

QRect CElementsGrid::SelectionRect(int place, bool selected) const {
  const QPoint o = CellOrigin(place);
  return selected ? QRect(o - QPoint(3, 3), QSize(100, 100)) : QRect(o - QPoint(1, 1), QSize(96, 96));
}

int CElementsGrid::PlaceAt(QPoint p) const {
  if (count_ == 0 || p.x() < kMarginLeft || p.y() < kMarginTop) return -1;
  const int column = (p.x() - kMarginLeft) / kColumnPitch;
  const int row = (p.y() - kMarginTop) / kRowPitch;
  if (column >= columns_) return -1;
  const int place = row * columns_ + column;
  // The gaps between cells hit nothing: a hit rectangle is 94 by 114 in a pitch of 123 by 137.
  return place < count_ && HitRect(place).contains(p) ? place : -1;
}

// Works by whole rows and ignores the area's x range. With 3 columns and 7 elements, y from 200 to
// 300 gives rows [1, 3), so places [3, 9), cut to [3, 7).
void CElementsGrid::PlacesIn(const QRect& r, int& first, int& last) const {
  // A row reaches from its selection frame, 3 pixels above its cells, to its labels' foot.
  constexpr int kRowTop = kMarginTop - 3;
  constexpr int kRowBottom = kMarginTop + kRowPitch;  // exclusive
  const int firstRow = r.top() < kRowBottom ? 0 : (r.top() - kRowBottom) / kRowPitch + 1;
  const int lastRow = r.bottom() < kRowTop ? 0 : (r.bottom() - kRowTop) / kRowPitch + 1;
  first = std::min(firstRow * columns_, count_);
  last = std::min(lastRow * columns_, count_);
}

}  // namespace pelio
