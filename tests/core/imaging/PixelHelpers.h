/*
 * Lets the suites hand a string over as bytes and compare a decoded pixel as one printable value.
 */
#pragma once
// Small helpers shared by the imaging suites.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace pelio::test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
  }
};

// Borrows the string's bytes, so the string must outlive the span.
inline std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Rows are packed: at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
inline Rgba PixelAt(const std::uint8_t* pixels, int width, int x, int y) {
  const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace pelio::test
