#include "JsonText.h"

#include "env/StringUtil.h"

namespace pelio::cli {

std::string JsonQuote(std::string_view s) {
  std::string q = "\"";
  for (char c : s) {
    // Where char is signed, UTF-8 bytes would otherwise be negative and count as control
    // characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += c;
    } else if (u < 0x20) {
      q += Format("\\u%04x", u);
    } else {
      q += c;
    }
  }
  return q + "\"";
}

}  // namespace pelio::cli
