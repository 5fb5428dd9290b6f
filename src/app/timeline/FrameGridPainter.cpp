/*
 * Paints the grid from back to front: ruler, rows, cursor, numbers. Paint first works out which
 * time units fit the width, and the helpers place their columns from that range. The order
 * matters, since the selected cell covers what its row has drawn and the numbers must stay
 * readable over the cursor head. The helpers share the painter's pen and brush, which Paint sets
 * to the mark colour, so a helper that changes the brush has to put it back.
 */
#include "timeline/FrameGridPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "model/Action.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "timeline/TimelineGeometry.h"

namespace pelio {

namespace {

using namespace timeline;

// The columns on screen: units first..last, clipped to the timeline.
struct Columns {
  int first = 0;
  int last = -1;
  // Takes units outside first..last too; callers clip or test the result.
  int X(int u) const { return ColumnLeft(first, u); }
};

// Covers x0 up to but not including x1; an empty or reversed range draws nothing.
void HLine(QPainter& p, int y, int x0, int x1, const QColor& c) {
  if (x1 > x0) p.fillRect(x0, y, x1 - x0, 1, c);
}
void VLine(QPainter& p, int x, int y0, int y1, const QColor& c) {
  if (y1 > y0) p.fillRect(x, y0, 1, y1 - y0, c);
}

// The 5 x 5 disc in (x + 2, top + 10) to (x + 7, top + 15): an aliased outline of a 4 x 4
// rectangle covers exactly those pixels, corners left out.
QRect MarkBox(int x, int top) {
  return QRect(x + 2, top + 10, 4, 4);
}

void Mark(QPainter& p, int x, int top) {
  p.drawEllipse(MarkBox(x, top));
}

void PaintRuler(QPainter& p, const GridPicture& g, const Columns& cols) {
  const int w = g.size.width();
  p.fillRect(0, 0, w, g.size.height(), colour::kBackground);
  HLine(p, 0, 0, w, colour::kGridLine);
  HLine(p, kRulerHeight, 0, w, colour::kGridLine);
  HLine(p, 1, 0, w, colour::kLightLine);
  p.fillRect(0, 2, w, kRulerHeight - 2, colour::kBand);
  for (int u = cols.first; u <= cols.last; ++u) {
    VLine(p, cols.X(u), 3, 6, colour::kGridLine);
    VLine(p, cols.X(u), 20, 23, colour::kGridLine);
  }
}

void PaintRow(QPainter& p, const GridPicture& g, const Columns& cols, const CSceneImage& image, int top) {
  const int w = g.size.width();
  HLine(p, top + 16, 0, w, colour::kGridLine);
  for (int u = cols.first; u <= cols.last; ++u) {
    const int x = cols.X(u);
    VLine(p, x, top - 1, top + 16, colour::kGridLine);
    // Tints units 0, 5, 10 and so on, starting one pixel in so that the grid line at x stays
    // visible.
    if (u % 5 == 0) p.fillRect(x + 1, top - 1, kUnitWidth - 1, 17, colour::kFifthColumn);
  }
  // The span reaches the right side of the last keyframe's unit. With that keyframe scrolled off
  // to the left, spanRight can fall to 1 or below, and nothing is filled.
  const int spanRight = cols.X(image.GetLastKeyFrameTime()) + kUnitWidth;
  if (spanRight > 1) p.fillRect(1, top - 1, std::min(spanRight, w) - 1, 17, colour::kSpan);

  // The last keyframe that is not deleted. It moves on for keyframes off screen too, so a tween
  // that begins left of the window still gets its dashes.
  const CKeyFrame* prev = nullptr;
  for (int i = 0; i < image.RawKeyFrameCount(); ++i) {
    const CKeyFrame* k = image.RawKeyFrameAt(i);
    if (k->IsDeleted()) continue;
    if (prev && prev->GetAnimate()) {
      // Dashes fill the units strictly between two keyframes: for 3 and 7 they are 4, 5 and 6, or
      // only 5 and 6 when the first visible unit is 5. For 3 and 4 the range is empty.
      const int from = std::max(prev->GetTime() + 1, cols.first);
      const int to = std::min(k->GetTime() - 1, cols.last);
      for (int u = from; u <= to; ++u) p.fillRect(cols.X(u) + 2, top + 13, 5, 1, colour::kMark);
    }
    if (k->GetTime() >= cols.first && k->GetTime() <= cols.last) Mark(p, cols.X(k->GetTime()), top);
    prev = k;
  }
  if (g.dragImage == &image && g.dragTarget >= cols.first && g.dragTarget <= cols.last) {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(MarkBox(cols.X(g.dragTarget), top));
    // Marks of the rows below are filled with this brush.
    p.setBrush(colour::kMark);
  }
}

void PaintRows(QPainter& p, const GridPicture& g, const Columns& cols) {
  const int firstRow = FirstRow(g.vertScroll);
  int row = 0;
  for (int i = 0; i < g.action->RawImageCount(); ++i) {
    const CSceneImage* image = g.action->RawImageAt(i);
    // Deleted images take no row number, so the rows close up around them.
    if (image->IsDeleted()) continue;
    if (row >= firstRow) {
      const int top = RowTop(firstRow, row);
      // Rows below the client would only be clipped away.
      if (top - 1 >= g.size.height()) break;
      PaintRow(p, g, cols, *image, top);
    }
    ++row;
  }
}

void PaintCursor(QPainter& p, const GridPicture& g, const Columns& cols) {
  const int t = g.action->CurrentTime();
  const int n = VisibleUnits(g.size.width());
  // One unit past the counted columns is let through: with first 10 and n 20, units 10 to 30 are
  // drawn.
  if (t < cols.first || t > cols.first + n) return;
  const int x = cols.X(t);
  const int h = g.size.height();
  const auto& selection = g.action->GetSelection();
  if (const CSceneImage* selected = selection.empty() ? nullptr : selection.back()) {
    const int firstRow = FirstRow(g.vertScroll);
    const int row = g.action->IndexOfImage(selected);
    // A selected row scrolled above the grid would paint over the ruler.
    if (row >= firstRow) {
      const int top = RowTop(firstRow, row);
      p.fillRect(x, top - 1, 9, kRowPitch, colour::kSelectedCell);
      // The cell fill has just covered the row's mark, so it is drawn again.
      if (selected->HasKeyFrameAt(t)) Mark(p, x, top);
    }
  }
  if (g.dragging) {
    VLine(p, x + 4, 2, h, colour::kCursor);
    return;
  }
  p.fillRect(x, 2, 9, 1, colour::kCursor);
  p.fillRect(x, kRulerHeight - 1, 9, 1, colour::kCursor);
  p.fillRect(x, 2, 1, kRulerHeight - 2, colour::kCursor);
  p.fillRect(x + 8, 2, 1, kRulerHeight - 2, colour::kCursor);
  p.fillRect(x + 1, 3, 7, kRulerHeight - 4, colour::kCursorHead);
  VLine(p, x + 4, kRulerHeight - 1, h, colour::kCursor);
}

void PaintNumbers(QPainter& p, const GridPicture& g, const Columns& cols) {
  p.setFont(g.font);
  p.setPen(Qt::black);
  const int baseline = 6 + QFontMetrics(g.font).ascent();
  // Starts at the first multiple of 5 not left of the window: 7 gives 7 + 3 = 10, while 10 gives
  // 10 + 0, thanks to the outer remainder.
  for (int u = cols.first + (5 - cols.first % 5) % 5; u <= cols.last; u += 5)
    p.drawText(QPoint(cols.X(u), baseline), QString::number(u));
}

}  // namespace

void CFrameGridPainter::Paint(QPainter& p, const GridPicture& g) {
  Columns cols;
  cols.first = FirstUnit(g.horzScroll);
  cols.last = std::min(cols.first + VisibleUnits(g.size.width()) - 1, kTimeUnits - 1);
  p.save();
  // MarkBox counts on aliased drawing for its exact pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(colour::kMark);
  p.setBrush(colour::kMark);
  PaintRuler(p, g, cols);
  if (g.action) {
    PaintRows(p, g, cols);
    PaintCursor(p, g, cols);
  }
  PaintNumbers(p, g, cols);
  p.restore();
}

}  // namespace pelio
