#pragma once
// The library view's grid: where each element's cell, thumbnail and label lie for a
// window width and an element count, in the view's logical pixels (scroll offset not
// applied).
#include <QRect>
#include <QSize>

namespace pelio {

class CElementsGrid {
 public:
  static constexpr int kColumnPitch = 123;
  static constexpr int kRowPitch = 137;
  static constexpr int kMarginLeft = 17;
  static constexpr int kMarginTop = 7;
  static constexpr int kFrameSize = 94;
  static constexpr int kHitHeight = 114;

  // A closed project is laid out as one column and one row with nothing to scroll.
  CElementsGrid(int windowWidth, int elementCount, bool open);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // What the scroll bars cover: columns * 123 by rows * 137, or nothing when closed.
  QSize ScrollSize() const;

  // Of the element at place i (0-based).
  QPoint CellOrigin(int place) const;
  QRect HitRect(int place) const;
  QRect FrameRect(int place) const;
  QRect PictureRect(int place) const;
  QRect LabelRect(int place) const;
  QRect SelectionRect(int place, bool selected) const;
  // The first place whose hit rectangle holds the point, or -1.
  int PlaceAt(QPoint logical) const;
  // The places whose cells meet the area, as a half-open range [first, last).
  void PlacesIn(const QRect& logical, int& first, int& last) const;

 private:
  int columns_;
  int rows_;
  int count_;
  bool open_;
};

}  // namespace pelio
