/*
 * Scans a line once from left to right, the first character of each token deciding its kind.
 * Blanks are skipped, an apostrophe ends the scan, and an unknown character fails the whole line.
 * Token texts point into the line, which must outlive them.
 */
#include "generation/player/ScriptTokens.h"

#include <charconv>

#include "env/StringUtil.h"

namespace pelio {

namespace {
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

// A number never matches, even when its text equals s.
bool ScriptToken::Is(std::string_view s) const {
  if (kind == Kind::Number) return false;
  return kind == Kind::Name ? EqualsNoCase(text, s) : text == s;
}

std::optional<std::vector<ScriptToken>> TokenizeScriptLine(std::string_view line) {
  std::vector<ScriptToken> out;
  if (!TokenizeScriptLine(line, out)) return std::nullopt;
  return out;
}

// On false, out still holds the tokens found before the failure.
bool TokenizeScriptLine(std::string_view line, std::vector<ScriptToken>& out) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '\'') break;
    ScriptToken t;
    if (IsNameStart(c)) {
      size_t j = i;
      while (j < line.size() && (IsNameStart(line[j]) || IsDigit(line[j]))) ++j;
      t.kind = ScriptToken::Kind::Name;
      t.text = line.substr(i, j - i);
      i = j;
    } else if (IsDigit(c) || (c == '.' && i + 1 < line.size() && IsDigit(line[i + 1]))) {
      size_t j = i;
      while (j < line.size() && IsDigit(line[j])) ++j;
      // "12" is integral; "12." and ".5" are not. Exponents are not read: "1e5" gives the number 1
      // and the name e5.
      t.integral = true;
      if (j < line.size() && line[j] == '.') {
        t.integral = false;
        ++j;
        while (j < line.size() && IsDigit(line[j])) ++j;
      }
      t.kind = ScriptToken::Kind::Number;
      t.text = line.substr(i, j - i);
      auto [p, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), t.number);
      // Also fails on a number too large for a double.
      if (ec != std::errc() || p != t.text.data() + t.text.size()) return false;
      i = j;
    } else if (c == '<' || c == '>') {
      // Takes "<=", ">=" and "<>" as one token; "><" stays two.
      const bool two = i + 1 < line.size() && (line[i + 1] == '=' || (c == '<' && line[i + 1] == '>'));
      t.text = line.substr(i, two ? 2 : 1);
      i += two ? 2 : 1;
    } else if (std::string_view("(),.=+-*/\\").find(c) != std::string_view::npos) {
      t.text = line.substr(i, 1);
      ++i;
    } else {
      return false;
    }
    out.push_back(t);
  }
  return true;
}

}  // namespace pelio
