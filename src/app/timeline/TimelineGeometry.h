#pragma once
// The timeline's fixed geometry and colours, and the mapping between client points, time
// units and rows that the grid and the layer list share. Both panes paint from the scroll
// position: a unit is 8 pixels wide, a row 18 pixels high below a 24-pixel ruler.
#include <QColor>
#include <QString>

#include "model/ObjectType.h"

namespace pelio::timeline {

inline constexpr int kUnitWidth = 8;
inline constexpr int kGridWidth = kTimeUnits * kUnitWidth;  // 4800
inline constexpr int kRulerHeight = 24;
inline constexpr int kRowPitch = 18;
inline constexpr int kFirstRowTop = 26;  // cell area of the first visible row
inline constexpr int kLineStepX = 40;
inline constexpr int kLineStepY = kRowPitch;

// Floor division: a point left of or above the view maps to an earlier unit or row.
constexpr int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

constexpr int FirstUnit(int horzScroll) {
  return horzScroll / kUnitWidth;
}
constexpr int FirstRow(int vertScroll) {
  return vertScroll / kRowPitch;
}
constexpr int UnitAt(int horzScroll, int x) {
  return FirstUnit(horzScroll) + FloorDiv(x, kUnitWidth);
}
// Left edge of unit u's column when the first visible unit is first.
constexpr int ColumnLeft(int first, int u) {
  return (u - first) * kUnitWidth;
}
// Top of the cell area of row r when the first visible row is first.
constexpr int RowTop(int first, int r) {
  return kFirstRowTop + kRowPitch * (r - first);
}
// Number of columns that a client of the given width shows, the partial one included.
constexpr int VisibleUnits(int clientWidth) {
  return clientWidth / kUnitWidth + 1;
}
// Total height the grid scrolls over for the given number of rows.
constexpr int GridHeight(int rows) {
  return rows * kRowPitch + 42;
}

// The ruler's tooltip: the unit's start in seconds, unit times the interval in
// milliseconds, with as many decimals as the milliseconds need.
QString SecondsText(int unit, int intervalMs);

namespace colour {
inline const QColor kBackground{255, 255, 255};
inline const QColor kBand{208, 208, 200};  // ruler, layer header, unselected rows, footer
inline const QColor kGridLine{128, 128, 128};
inline const QColor kLightLine{248, 248, 248};
inline const QColor kFifthColumn{232, 232, 224};
inline const QColor kSpan{216, 224, 232};
inline const QColor kMark{0, 0, 0};
inline const QColor kSelectedCell{96, 96, 152};
inline const QColor kCursor{200, 0, 0};
inline const QColor kCursorHead{248, 152, 152};
inline const QColor kSelectedRow{8, 32, 104};
inline const QColor kSelectedRowText{248, 248, 248};
inline const QColor kRowText{0, 0, 0};
}  // namespace colour

}  // namespace pelio::timeline
