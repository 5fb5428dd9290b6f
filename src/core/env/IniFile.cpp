#include "env/IniFile.h"

#include <limits>

#include "env/FileOps.h"
#include "env/StringUtil.h"

namespace pelio {

namespace {

// One physical line of the file: its bytes with the line end, and its text without.
struct RawLine {
  std::string_view bytes;
  std::string text;  // blanks trimmed, line end removed
};

std::vector<RawLine> SplitLines(std::string_view data) {
  std::vector<RawLine> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t nl = data.find('\n', start);
    size_t end = nl == std::string_view::npos ? data.size() : nl + 1;
    std::string_view bytes = data.substr(start, end - start);
    std::string_view text = bytes;
    // A byte-order mark is kept in the bytes but is no part of the first line's text.
    if (start == 0 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({bytes, TrimBlanks(text)});
    start = end;
  }
  return lines;
}

bool IsHeader(const RawLine& l) {
  return !l.text.empty() && l.text.front() == '[';
}

bool IsContent(const RawLine& l) {
  return !l.text.empty() && l.text.front() != ';' && !IsHeader(l);
}

bool IsHeaderOf(const RawLine& l, std::string_view section) {
  if (!IsHeader(l)) return false;
  std::string_view name = std::string_view(l.text).substr(1);
  name = name.substr(0, name.find(']'));
  return EqualsNoCase(TrimBlanks(name), TrimBlanks(section));
}

// The first header of the section, or the number of lines.
size_t FindHeader(const std::vector<RawLine>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (IsHeaderOf(lines[i], section)) return i;
  return lines.size();
}

std::string_view LineEndOf(const std::vector<RawLine>& lines) {
  for (const auto& l : lines) {
    if (l.bytes.ends_with("\r\n")) return "\r\n";
    if (l.bytes.ends_with("\n")) return "\n";
  }
#ifdef _WIN32
  return "\r\n";
#else
  return "\n";
#endif
}

// Ends the last line of out, if it is unfinished, before more lines follow. A lone CR
// at the end only needs its LF.
void EndLine(std::string& out, const std::string& eol) {
  if (out.empty() || out.back() == '\n') return;
  if (out.back() == '\r' && eol == "\r\n")
    out += '\n';
  else
    out += eol;
}

bool IsNumber(std::string_view v) {
  if (v.empty()) return false;
  for (size_t i = 0; i < v.size(); ++i)
    if (!(v[i] >= '0' && v[i] <= '9') && !(i == 0 && v[i] == '-')) return false;
  return true;
}

// Decimal conversion, clamped to [lo, hi] as the C library's conversion does.
long long ToNumber(std::string_view v, long long lo, long long hi) {
  bool negative = !v.empty() && v.front() == '-';
  if (negative) v.remove_prefix(1);
  long long value = 0;
  for (char c : v) {
    int d = c - '0';
    if (negative) {
      if (value < (lo + d) / 10) return lo;
      value = value * 10 - d;
    } else {
      if (value > (hi - d) / 10) return hi;
      value = value * 10 + d;
    }
  }
  return value;
}

}  // namespace

bool CIniFile::LoadSection(const std::string& file, const std::string& section) {
  lines_.clear();
  std::string data;
  ReadResult r = ReadWholeFile(file, data);
  if (r == ReadResult::Missing) return true;
  if (r != ReadResult::Ok) return false;
  std::vector<RawLine> lines = SplitLines(data);
  for (size_t i = FindHeader(lines, section) + 1; i < lines.size() && !IsHeader(lines[i]); ++i)
    if (IsContent(lines[i])) lines_.push_back(lines[i].text);
  return true;
}

bool CIniFile::SaveSection(const std::string& file, const std::string& section) const {
  size_t total = 1;
  for (const auto& l : lines_) {
    // A line break would split the line or start another section in the file.
    if (l.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return false;
    total += l.size() + 1;
  }
  if (total > kMaxSectionBytes) return false;

  std::string data;
  ReadResult r = ReadWholeFile(file, data);
  // Writing over a file we could not read would lose its other sections.
  if (r != ReadResult::Ok && r != ReadResult::Missing) return false;
  const std::vector<RawLine> lines = SplitLines(data);
  const std::string eol(LineEndOf(lines));
  std::string block;
  for (const auto& l : lines_) block += l + eol;

  std::string out;
  const size_t header = FindHeader(lines, section);
  if (header == lines.size()) {
    out = data;
    EndLine(out, eol);
    out += "[" + section + "]" + eol + block;
  } else {
    size_t next = header + 1;
    while (next < lines.size() && !IsHeader(lines[next])) ++next;
    // Comments and blank lines leading and trailing the old key lines stay where they
    // are (a comment just above the next section belongs to it); the key lines and what
    // lies between them are replaced.
    size_t first = header + 1, last = next;
    while (first < next && !IsContent(lines[first])) ++first;
    while (last > first && !IsContent(lines[last - 1])) --last;
    if (first == next) first = last = header + 1;
    for (size_t i = 0; i < first; ++i) out += lines[i].bytes;
    EndLine(out, eol);
    out += block;
    for (size_t i = last; i < lines.size(); ++i) out += lines[i].bytes;
  }
  if (r == ReadResult::Ok && out == data) return true;
  return WriteFileAtomically(file, out);
}

long CIniFile::FindLine(std::string_view key) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& l = lines_[i];
    if (l.size() > key.size() && l[key.size()] == '=' && StartsWithNoCase(l, key))
      return static_cast<long>(i);
  }
  return -1;
}

CIniFile::Code CIniFile::GetString(std::string_view key, std::string& out, std::string_view def) const {
  out = std::string(def);
  long i = FindLine(key);
  if (i < 0) return kNoKey;
  out = TrimBlanks(std::string_view(lines_[static_cast<size_t>(i)]).substr(key.size() + 1));
  return out.empty() ? kEmptyValue : kFound;
}

CIniFile::Code CIniFile::GetNumber(std::string_view key, long long& out, long long def, long long lo,
                                   long long hi) const {
  out = def;
  std::string text;
  Code c = GetString(key, text, "");
  if (c != kFound) return c;
  if (!IsNumber(text)) return kNotNumber;
  out = ToNumber(text, lo, hi);
  return kFound;
}

CIniFile::Code CIniFile::GetInt(std::string_view key, int& out, int def) const {
  long long v;
  Code c = GetNumber(key, v, def, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  out = static_cast<int>(v);
  return c;
}

CIniFile::Code CIniFile::GetLong(std::string_view key, long& out, long def) const {
  long long v;
  Code c = GetNumber(key, v, def, std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
  out = static_cast<long>(v);
  return c;
}

CIniFile::Code CIniFile::GetBool(std::string_view key, bool& out, bool def) const {
  out = def;
  int v;
  Code c = GetInt(key, v, 0);
  if (c == kFound) out = v != 0;
  return c;
}

void CIniFile::SetString(std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  long i = FindLine(key);
  if (i < 0)
    lines_.push_back(std::move(line));
  else
    lines_[static_cast<size_t>(i)] = std::move(line);
}

void CIniFile::SetInt(std::string_view key, int value) {
  SetString(key, Format("%d", value));
}

void CIniFile::SetLong(std::string_view key, long value) {
  SetString(key, Format("%ld", value));
}

void CIniFile::SetBool(std::string_view key, bool value) {
  SetString(key, value ? "1" : "0");
}

}  // namespace pelio
