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

std::optional<std::vector<ScriptToken>> TokenizeScriptLine(std::string_view line) {
  std::vector<ScriptToken> out;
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
      t.raw = std::string(line.substr(i, j - i));
      t.text = ToLowerAscii(t.raw);
      i = j;
    } else if (IsDigit(c) || (c == '.' && i + 1 < line.size() && IsDigit(line[i + 1]))) {
      size_t j = i;
      while (j < line.size() && IsDigit(line[j])) ++j;
      t.integral = true;
      if (j < line.size() && line[j] == '.') {
        t.integral = false;
        ++j;
        while (j < line.size() && IsDigit(line[j])) ++j;
      }
      t.kind = ScriptToken::Kind::Number;
      t.text = std::string(line.substr(i, j - i));
      auto [p, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), t.number);
      if (ec != std::errc() || p != t.text.data() + t.text.size()) return std::nullopt;
      i = j;
    } else if (c == '<' || c == '>') {
      t.text = std::string(1, c);
      if (i + 1 < line.size() && (line[i + 1] == '=' || (c == '<' && line[i + 1] == '>'))) {
        t.text += line[i + 1];
        ++i;
      }
      ++i;
    } else if (std::string_view("(),.=+-*/\\").find(c) != std::string_view::npos) {
      t.text = std::string(1, c);
      ++i;
    } else {
      return std::nullopt;
    }
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace pelio
