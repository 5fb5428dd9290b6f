#pragma once
// The model's colours (0x00BBGGRR, red in the low byte) as Qt's and as the hexadecimal
// text people read.
#include <QColor>
#include <QString>
#include <cstdint>

namespace pelio {

inline QColor ToQColor(uint32_t value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline uint32_t FromQColor(const QColor& c) {
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// "#RRGGBB".
inline QString HexText(uint32_t value) {
  return ToQColor(value).name(QColor::HexRgb).toUpper();
}

}  // namespace pelio
