#pragma once
// Escaping of attribute values, shared by the XML document and the one-pass writer so that
// both write the same bytes.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace pelio::xml_escape {

// How many bytes longer each byte gets when escaped in an attribute value.
struct EscapeTable {
  unsigned char extra[256] = {};
  constexpr EscapeTable() {
    extra[static_cast<unsigned char>('<')] = 3;   // &lt;
    extra[static_cast<unsigned char>('&')] = 4;   // &amp;
    extra[static_cast<unsigned char>('>')] = 3;   // &gt;
    extra[static_cast<unsigned char>('\'')] = 5;  // &apos;
    extra[static_cast<unsigned char>('"')] = 5;   // &quot;
  }
};
inline constexpr EscapeTable kEscapes;

inline std::size_t EscapedSize(std::string_view value) {
  std::size_t size = value.size();
  for (char c : value) size += kEscapes.extra[static_cast<unsigned char>(c)];
  return size;
}

// Writes the escaped value (escapedSize bytes, from EscapedSize) and returns the end.
inline char* WriteEscaped(char* out, std::string_view value, std::size_t escapedSize) {
  if (escapedSize == value.size()) return std::copy(value.begin(), value.end(), out);
  for (char c : value) {
    std::string_view entity;
    switch (c) {
      case '<':
        entity = "&lt;";
        break;
      case '&':
        entity = "&amp;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '\'':
        entity = "&apos;";
        break;
      case '"':
        entity = "&quot;";
        break;
      default:
        *out++ = c;
        continue;
    }
    out = std::copy(entity.begin(), entity.end(), out);
  }
  return out;
}

}  // namespace pelio::xml_escape
