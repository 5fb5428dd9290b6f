/*
 * Folds, compares, trims and fills in text without keeping state between calls. The case-blind
 * comparisons all come down to EqualsNoCase, which folds byte by byte without consulting a locale.
 * Format hands its arguments to FormatV, and both FillIn forms use FillAll.
 */
#include "env/StringUtil.h"

#include <cstdio>
#include <vector>

namespace pelio {

char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = ToLowerAscii(c);
  return out;
}

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  // The size test must come first, or the unsigned subtraction would wrap and substr would throw.
  return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

bool HasControlCharacter(std::string_view s) {
  // Unsigned, because as signed char the bytes of multibyte characters would be negative and count
  // as below 0x20.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

std::string TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

const char* BoolText(bool flag) {
  return flag ? "true" : "false";
}

std::string FormatV(const char* fmt, va_list args) {
  // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the writing pass.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n <= 0) return {};
  // One byte more for the NUL that n leaves out: "abc" gives n = 3 and a 4-byte buffer, cut back
  // to 3 below.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = FormatV(fmt, args);
  va_end(args);
  return s;
}

namespace {
std::string FillAll(std::string_view text, const std::vector<std::string_view>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Inserted text is not scanned again, so a "%s" within an argument survives. With no argument
    // left, "%s" is copied as it stands: "%s to %s" with just "a" gives "a to %s".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next < args.size()) {
      out += args[next++];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
}  // namespace

std::string FillIn(std::string_view text, std::string_view arg) {
  return FillAll(text, {arg});
}

std::string FillIn(std::string_view text, std::string_view arg1, std::string_view arg2) {
  return FillAll(text, {arg1, arg2});
}

}  // namespace pelio
