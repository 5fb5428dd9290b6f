#include "xml/XmlDoc.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "xml/XmlEscape.h"

namespace pelio {

namespace {

using i32 = std::int32_t;

constexpr char kCrLf[] = "\r\n";

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes that end a name token (white space included); all below 0x40 except the backslash,
// which GBK never uses as a trail byte of the characters our users type.
struct DelimiterTable {
  bool table[256] = {};
  constexpr DelimiterTable() {
    for (unsigned char c : {' ', '\t', '\n', '\r', '<', '>', '=', '\\', '/', '?', '!'}) table[c] = true;
  }
};
constexpr DelimiterTable kDelimiters;

bool IsDelimiter(char c) {
  return kDelimiters.table[static_cast<unsigned char>(c)];
}

// The same bytes by what they do in a start tag, for its attribute scan: a name goes on over
// Name and Quote bytes; a Stop byte ('/' or '>') ends the scan; Nul is the byte after the text
// (or a NUL inside it, which is a name byte).
enum class ByteClass : unsigned char { Name, Quote, White, Delimiter, Stop, Nul };
struct ClassTable {
  ByteClass of[256] = {};
  constexpr ClassTable() {
    for (unsigned char c : {' ', '\t', '\n', '\r'}) of[c] = ByteClass::White;
    for (unsigned char c : {'<', '=', '\\', '?', '!'}) of[c] = ByteClass::Delimiter;
    for (unsigned char c : {'/', '>'}) of[c] = ByteClass::Stop;
    for (unsigned char c : {'"', '\''}) of[c] = ByteClass::Quote;
    of[0] = ByteClass::Nul;
  }
};
constexpr ClassTable kClasses;

// A name we write must read back as one name token, or the text would no longer say what
// the index says.
bool IsNameToken(std::string_view name) {
  if (name.empty() || name[0] == '"' || name[0] == '\'') return false;
  for (char c : name) {
    if (IsDelimiter(c)) return false;
  }
  return true;
}

std::filesystem::path NativePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A position at or after a change of delta bytes at 'at' moves with the text; written
// without a branch, as most edits move some of an element's positions and not others.
void MovePosition(i32& pos, i32 at, i32 delta) {
  pos += pos >= at ? delta : 0;
}

std::uint64_t LoadWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Where a quoted value that starts at begin ends: at its first quote byte (NULs inside the
// text included in the value), or at size when the text ends first. Values are short: a word
// at a time, no library call.
inline i32 ValueEnd(const char* text, i32 begin, i32 size, char quote) {
  i32 end = begin;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    for (; end + 8 <= size; end += 8) {
      const std::uint64_t x = LoadWord(text + end) ^ (kOnes * static_cast<unsigned char>(quote));
      // The lowest byte flagged is the first that equals the quote.
      if (const std::uint64_t zero = (x - kOnes) & ~x & kHighs; zero != 0) return end + std::countr_zero(zero) / 8;
    }
  }
  while (end < size && text[end] != quote) ++end;
  return end;
}

using xml_escape::EscapedSize;
using xml_escape::WriteEscaped;

}  // namespace

CXmlDoc::CXmlDoc() : CXmlDoc(kMaxTextLength) {}

CXmlDoc::CXmlDoc(std::size_t maxTextLength) : m_maxText(std::min(maxTextLength, kMaxTextLength)) {
  SetDocText(std::string());
}

// ---------------------------------------------------------------------------------------
// Tokens and names

bool CXmlDoc::ReadToken(i32 pos, Token& tok) const {
  const i32 size = static_cast<i32>(m_text.size());
  const char* text = m_text.data();
  while (pos < size && IsWhite(text[pos])) ++pos;
  if (pos >= size) return false;
  const char c = text[pos];
  if (c == '"' || c == '\'') {
    tok.quoted = true;
    tok.begin = pos + 1;
    const void* close = std::memchr(text + tok.begin, c, static_cast<std::size_t>(size - tok.begin));
    if (close) {
      tok.end = static_cast<i32>(static_cast<const char*>(close) - text);
      tok.next = tok.end + 1;
    } else {
      tok.end = tok.next = size;
    }
    return true;
  }
  tok.quoted = false;
  tok.begin = pos;
  if (IsDelimiter(c)) {
    tok.end = tok.next = pos + 1;
    return true;
  }
  i32 end = pos + 1;
  while (end < size && !IsDelimiter(text[end])) ++end;
  tok.end = tok.next = end;
  return true;
}

std::string_view CXmlDoc::TokenText(const Token& tok) const {
  return std::string_view(m_text).substr(static_cast<std::size_t>(tok.begin),
                                         static_cast<std::size_t>(tok.end - tok.begin));
}

std::string_view CXmlDoc::TagNameOf(i32 index) const {
  Token tok;
  if (!ReadToken(m_spans[index].startOpen + 1, tok) || tok.quoted) return {};
  return TokenText(tok);
}

bool CXmlDoc::HasTagName(i32 index, std::string_view name) const {
  // A tag name that starts right after the '<' runs over the bytes up to a delimiter.
  const std::size_t at = static_cast<std::size_t>(m_spans[index].startOpen) + 1;
  const std::size_t left = m_text.size() - std::min(at, m_text.size());
  const char first = left > 0 ? m_text[at] : '\0';
  if (left == 0 || IsDelimiter(first) || first == '"' || first == '\'') return TagNameOf(index) == name;
  const char* p = m_text.data() + at;
  if (name.size() > left || std::memcmp(p, name.data(), name.size()) != 0) return false;
  if (name.size() < left && !IsDelimiter(p[name.size()])) return false;
  return std::none_of(name.begin(), name.end(), IsDelimiter);
}

std::string_view CXmlDoc::GetTagName() const {
  return m_cursor.currentIndex ? TagNameOf(m_cursor.currentIndex) : std::string_view();
}

bool CXmlDoc::IsEmpty(i32 index) const {
  const ElementSpan& e = m_spans[index];
  return e.startClose == e.endOpen + 1;
}

// ---------------------------------------------------------------------------------------
// Parsing

bool CXmlDoc::SetDocText(std::string text) {
  ForgetAttributes();
  m_text = std::move(text);
  m_cursor = Cursor();
  m_error.clear();
  m_spans.clear();
  m_spans.reserve(m_text.size() / 64 + 8);
  m_spans.emplace_back();
  bool ok = false;
  if (m_text.size() > m_maxText) {
    Fail("Document too large");
  } else {
    ok = Parse();
  }
  if (!ok) ClearIndex();
  return ok;
}

void CXmlDoc::ClearIndex() {
  m_spans.resize(1);
  m_spans[0] = ElementSpan();
  m_cursor = Cursor();
}

bool CXmlDoc::Fail(std::string message) {
  m_error = std::move(message);
  return false;
}

i32 CXmlDoc::TakeRecord(i32 parent) {
  if (m_spans.size() == m_spans.capacity()) m_spans.reserve(m_spans.size() + m_spans.size() / 2 + 1);
  const i32 index = static_cast<i32>(m_spans.size());
  ElementSpan& r = m_spans.emplace_back();
  r.parent = parent;
  ElementSpan& p = m_spans[parent];
  if (p.firstChild == 0) {
    p.firstChild = index;
  } else {
    m_spans[p.lastChild].nextSibling = index;
  }
  p.lastChild = index;
  return index;
}

// One element after another, with the open elements chained through their parent links
// instead of the call stack: a hostile file nested a million levels deep parses (or fails)
// like any other.
bool CXmlDoc::Parse() {
  i32 parent = 0;
  for (;;) {
    i32 r = ParseStartTag(parent);
    if (r < 0) return false;
    if (r == 0) {
      // An end tag where an element was expected: at the top level nothing was found.
      if (parent == 0) return Fail("Element tag not found");
      if (!ParseEndTag(parent)) return false;
      r = parent;
      parent = m_spans[r].parent;
    } else if (!IsEmpty(r)) {
      parent = r;  // read its children first
      continue;
    }
    // Element r is complete; anything after the root's end tag stays unread.
    if (parent == 0) return true;
    m_spans[parent].endOpen = m_spans[r].endClose + 1;
  }
}

// Returns the new record, 0 at an end tag, -1 on error.
i32 CXmlDoc::ParseStartTag(i32 parent) {
  const auto FailAt = [this](const char* message) {
    Fail(message);
    return -1;
  };
  const i32 size = static_cast<i32>(m_text.size());
  const char* text = m_text.data();
  for (;;) {
    const i32 from = m_spans[parent].endOpen;
    const void* lt = std::memchr(text + from, '<', static_cast<std::size_t>(size - from));
    if (!lt) return FailAt("Element tag not found");
    const i32 pos = static_cast<i32>(static_cast<const char*>(lt) - text);
    m_spans[parent].endOpen = pos;
    Token tok;
    if (!ReadToken(pos + 1, tok)) return FailAt("Abrupt end within tag");
    if (tok.quoted) return FailAt("Tag starts with quote");
    const char first = text[tok.begin];
    if (first == '?' || first == '!') {
      const i32 after = SkipSpecialNode(pos, tok);
      if (after < 0) return FailAt("Invalid node");
      m_spans[parent].endOpen = after;
      continue;
    }
    if (first == '/') return 0;
    const void* gt = std::memchr(text + tok.end, '>', static_cast<std::size_t>(size - tok.end));
    if (!gt) return FailAt("End of tag not found");
    const i32 close = static_cast<i32>(static_cast<const char*>(gt) - text);
    const i32 r = TakeRecord(parent);
    ElementSpan& e = m_spans[r];
    e.startOpen = pos;
    e.startClose = close;
    if (text[close - 1] == '/') {
      e.endOpen = close - 1;
      e.endClose = close;
    } else {
      e.endOpen = close + 1;  // children are looked for from here
    }
    return r;
  }
}

bool CXmlDoc::ParseEndTag(i32 index) {
  const std::string name(TagNameOf(index));
  Token tok;
  i32 pos = m_spans[index].endOpen + 1;
  for (int count = 0;; ++count) {
    if (!ReadToken(pos, tok)) return Fail("End tag not completed for element " + name);
    pos = tok.next;
    const std::string_view t = tok.quoted ? std::string_view() : TokenText(tok);
    if (count == 0) {
      if (t != "/") return Fail("Expecting end tag of element " + name);
    } else if (count == 1) {
      if (!CXmlDoc::NameMatches(t, name)) return Fail("End tag does not correspond to " + name);
    } else if (t == ">") {
      m_spans[index].endClose = tok.begin;
      return true;
    }
  }
}

// Returns the position just after the node, -1 when it has no terminator.
i32 CXmlDoc::SkipSpecialNode(i32 lt, const Token& tok) const {
  const std::string_view text(m_text);
  if (text.size() - static_cast<std::size_t>(lt) < 3) return -1;
  const auto skipTo = [&](std::size_t from, std::string_view end) -> i32 {
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? -1 : static_cast<i32>(at + end.size());
  };
  const std::size_t mark = static_cast<std::size_t>(tok.begin);
  if (text[mark] == '?') return skipTo(mark + 1, "?>");
  if (mark + 1 >= text.size()) return -1;
  if (text[mark + 1] == '[') return skipTo(mark + 2, "]]>");
  if (text[mark + 1] == '-') return skipTo(mark + 2, "-->");
  // A declaration such as <!DOCTYPE ...[...]>: brackets nest, quoted strings hide everything.
  int depth = 0;
  Token t;
  for (i32 pos = lt; ReadToken(pos, t); pos = t.next) {
    if (t.quoted) continue;
    for (char c : TokenText(t)) {
      if (c == '[') ++depth;
      if (c == ']') --depth;
    }
    if (depth == 0 && t.end - t.begin == 1 && text[static_cast<std::size_t>(t.begin)] == '>') return t.end;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------
// Files

bool CXmlDoc::LoadFromFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return false;
  std::string data;
  std::error_code ec;
  const auto size = std::filesystem::file_size(NativePath(path), ec);
  if (!ec && size <= m_maxText) data.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    data.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (data.size() > m_maxText) {
      // Refused before reading gigabytes more; the state is that of a failed parse.
      SetDocText(std::string());
      return Fail("Document too large");
    }
  }
  if (in.bad()) return false;
  return SetDocText(std::move(data));
}

bool CXmlDoc::SaveToFile(const std::string& path) const {
  return SaveTextToFile(path, m_text);
}

bool CXmlDoc::SaveTextToFile(const std::string& path, std::string_view text) {
  std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return !out.fail();  // a full disk is a failure too
}

// ---------------------------------------------------------------------------------------
// Cursor

void CXmlDoc::ResetCursor() {
  m_cursor = Cursor();
}

bool CXmlDoc::FindElement(std::string_view name) {
  const i32 parent = m_cursor.parentIndex;
  i32 n = m_cursor.currentIndex ? m_spans[m_cursor.currentIndex].nextSibling : m_spans[parent].firstChild;
  for (; n != 0; n = m_spans[n].nextSibling) {
    if (HasTagName(n, name)) {
      m_cursor.currentIndex = n;
      m_cursor.childIndex = 0;
      return true;
    }
  }
  return false;
}

bool CXmlDoc::FindElementNumbered(std::string_view prefix, std::uint32_t n) {
  char name[64];
  if (prefix.size() > sizeof name - 10) return FindElement(std::string(prefix) + std::to_string(n));
  std::memcpy(name, prefix.data(), prefix.size());
  char* end = std::to_chars(name + prefix.size(), name + sizeof name, n).ptr;
  return FindElement(std::string_view(name, static_cast<std::size_t>(end - name)));
}

bool CXmlDoc::EnterElement() {
  if (m_cursor.currentIndex == 0) return false;
  m_cursor.parentIndex = m_cursor.currentIndex;
  m_cursor.currentIndex = m_cursor.childIndex;
  m_cursor.childIndex = 0;
  return true;
}

std::int32_t CXmlDoc::CountChildren() const {
  if (m_cursor.currentIndex == 0) return 0;
  std::int32_t count = 0;
  for (i32 c = m_spans[m_cursor.currentIndex].firstChild; c != 0; c = m_spans[c].nextSibling) ++count;
  return count;
}

bool CXmlDoc::LeaveElement() {
  if (m_cursor.parentIndex == 0) return false;
  m_cursor.childIndex = m_cursor.currentIndex;
  m_cursor.currentIndex = m_cursor.parentIndex;
  m_cursor.parentIndex = m_spans[m_cursor.currentIndex].parent;
  return true;
}

// ---------------------------------------------------------------------------------------
// Editing

bool CXmlDoc::Fits(std::int64_t delta) const {
  return static_cast<std::int64_t>(m_text.size()) + delta <= static_cast<std::int64_t>(m_maxText);
}

char* CXmlDoc::OpenGap(i32 pos, i32 len, std::size_t size) {
  ForgetAttributes();
  const std::size_t at = static_cast<std::size_t>(pos);
  const std::size_t replaced = static_cast<std::size_t>(len);
  const std::size_t old = m_text.size();
  const std::size_t needed = old - replaced + size;
  if (needed > m_text.capacity()) {
    const std::size_t cap = m_text.capacity();
    m_text.reserve(std::max({needed, cap + cap / 2, std::size_t{200}}));
  }
  const std::size_t tail = old - at - replaced;
  if (needed > old) m_text.resize(needed);
  char* text = m_text.data();
  std::memmove(text + at + size, text + at + replaced, tail);
  if (needed < old) m_text.resize(needed);
  return m_text.data() + at;
}

void CXmlDoc::Splice(i32 pos, i32 len, std::string_view insert) {
  char* gap = OpenGap(pos, len, insert.size());
  if (!insert.empty()) std::memcpy(gap, insert.data(), insert.size());
}

void CXmlDoc::ShiftSubtree(i32 root, i32 at, i32 delta) {
  i32 n = root;
  for (;;) {
    ElementSpan& e = m_spans[n];
    MovePosition(e.startOpen, at, delta);
    MovePosition(e.startClose, at, delta);
    MovePosition(e.endOpen, at, delta);
    MovePosition(e.endClose, at, delta);
    if (e.firstChild) {
      n = e.firstChild;
      continue;
    }
    while (n != root && m_spans[n].nextSibling == 0) n = m_spans[n].parent;
    if (n == root) return;
    n = m_spans[n].nextSibling;
  }
}

// Records are in document order along sibling chains, so everything at or after a change
// is the element itself, its later siblings and, going up, each ancestor's end tag and
// later siblings. A writer appending at the end therefore touches only its ancestors.
void CXmlDoc::ShiftFrom(i32 index, i32 at, i32 delta, bool withChildren) {
  if (index == 0) return;
  ElementSpan& e = m_spans[index];
  MovePosition(e.startOpen, at, delta);
  MovePosition(e.startClose, at, delta);
  MovePosition(e.endOpen, at, delta);
  MovePosition(e.endClose, at, delta);
  if (withChildren) {
    for (i32 c = e.firstChild; c != 0; c = m_spans[c].nextSibling) ShiftSubtree(c, at, delta);
  }
  for (i32 x = index; x != 0;) {
    for (i32 s = m_spans[x].nextSibling; s != 0; s = m_spans[s].nextSibling) ShiftSubtree(s, at, delta);
    x = m_spans[x].parent;
    if (x == 0) break;
    ElementSpan& a = m_spans[x];
    MovePosition(a.startClose, at, delta);
    MovePosition(a.endOpen, at, delta);
    MovePosition(a.endClose, at, delta);
  }
}

bool CXmlDoc::AddElement(std::string_view name) {
  if (!IsNameToken(name)) return false;
  const i32 parent = m_cursor.parentIndex;
  const i32 before = m_cursor.currentIndex;
  if (parent == 0) {
    if (m_spans[0].firstChild != 0) return false;
    m_spans[0].endOpen = static_cast<i32>(m_text.size());
  }
  const bool parentEmpty = parent != 0 && IsEmpty(parent);
  const std::string parentName(parentEmpty ? TagNameOf(parent) : std::string_view());
  std::string& insert = m_scratch;
  insert.clear();
  if (parentEmpty) insert.append(">").append(kCrLf);
  insert.append("<").append(name).append("/>").append(kCrLf);
  if (parentEmpty) insert.append("</").append(parentName);
  // An empty parent loses its '/', which the insertion replaces.
  if (!Fits(static_cast<std::int64_t>(insert.size()) - (parentEmpty ? 1 : 0))) return false;

  i32 pos;
  if (before != 0) {
    pos = m_spans[before].endClose + 1;
  } else if (parentEmpty) {
    pos = m_spans[parent].startClose;
  } else {
    pos = m_spans[parent].endOpen;
  }
  if (!parentEmpty) {
    // Land on the next tag (or the end) when only line breaks and blanks stand between.
    i32 q = pos;
    const i32 size = static_cast<i32>(m_text.size());
    while (q < size && IsWhite(m_text[static_cast<std::size_t>(q)])) ++q;
    if (q == size || m_text[static_cast<std::size_t>(q)] == '<') pos = q;
  }

  const i32 size = static_cast<i32>(insert.size());
  i32 childOpen;
  if (parentEmpty) {
    const i32 slash = m_spans[parent].endOpen;
    Splice(slash, 1, insert);
    ShiftFrom(parent, slash + 1, size - 1, false);
    ElementSpan& p = m_spans[parent];
    p.startClose = slash;
    childOpen = slash + 3;
    p.endOpen = childOpen + static_cast<i32>(name.size()) + 5;
    p.endClose = p.endOpen + 2 + static_cast<i32>(parentName.size());
  } else {
    Splice(pos, 0, insert);
    ShiftFrom(before != 0 ? before : parent, pos, size, false);
    childOpen = pos;
  }

  i32 r;
  if (before != 0) {
    if (m_spans.size() == m_spans.capacity()) m_spans.reserve(m_spans.size() + m_spans.size() / 2 + 1);
    r = static_cast<i32>(m_spans.size());
    ElementSpan& e = m_spans.emplace_back();
    e.parent = parent;
    e.nextSibling = m_spans[before].nextSibling;
    m_spans[before].nextSibling = r;
    if (m_spans[parent].lastChild == before) m_spans[parent].lastChild = r;
  } else {
    r = TakeRecord(parent);
  }
  ElementSpan& e = m_spans[r];
  e.startOpen = childOpen;
  e.startClose = childOpen + static_cast<i32>(name.size()) + 2;
  e.endOpen = e.startClose - 1;
  e.endClose = e.startClose;
  m_cursor.parentIndex = parent;
  m_cursor.currentIndex = r;
  m_cursor.childIndex = 0;
  return true;
}

// ---------------------------------------------------------------------------------------
// Attributes

// The same token rules as ReadToken, unrolled: readers ask for every attribute of a tag and
// writers append to it one by one, so this is the hot loop of both. A quoted string two
// tokens after a name is that name's value; the scan ends at a '/' or '>' token.
const std::vector<CXmlDoc::AttributeSpan>& CXmlDoc::AttributesOf(i32 index) const {
  if (m_attrsElement == index) return m_attrs;
  m_attrs.clear();
  m_attrsStop = -1;
  m_attrsElement = index;
  // The loops stop at the NUL that std::string keeps after the text instead of checking the
  // size at every byte; a NUL inside the text is taken as what it is there and the loop goes
  // on.
  const char* text = m_text.data();
  const i32 size = static_cast<i32>(m_text.size());
  const auto cls = [&](i32 pos) { return kClasses.of[static_cast<unsigned char>(text[pos])]; };
  // The entries made by the previous two tokens (-1: that token was no name).
  int nameTwoBack = -1;
  int nameOneBack = -1;
  bool tagName = true;  // token 0 is the tag's own name
  for (i32 pos = m_spans[index].startOpen + 1;;) {
    while (cls(pos) == ByteClass::White) ++pos;
    if (pos >= size) break;
    const char c = text[pos];
    int made = -1;
    if (c == '"' || c == '\'') {
      const i32 begin = pos + 1;
      const i32 end = ValueEnd(text, begin, size, c);
      if (nameTwoBack >= 0) {
        m_attrs[static_cast<std::size_t>(nameTwoBack)].valueBegin = begin;
        m_attrs[static_cast<std::size_t>(nameTwoBack)].valueEnd = end;
      }
      pos = end < size ? end + 1 : size;
    } else {
      i32 end = pos + 1;
      const ByteClass k = cls(pos);
      if (k == ByteClass::Stop) {
        m_attrsStop = pos;
        break;
      }
      if (k != ByteClass::Delimiter) {
        for (;; ++end) {
          while (cls(end) <= ByteClass::Quote) ++end;
          if (text[end] != '\0' || end >= size) break;
        }
      }
      if (!tagName && c != '=') {
        made = static_cast<int>(m_attrs.size());
        m_attrs.push_back(AttributeSpan{pos, end, -1, -1});
      }
      pos = end;
    }
    tagName = false;
    nameTwoBack = nameOneBack;
    nameOneBack = made;
  }
  return m_attrs;
}

// Only the first name that matches counts, whether or not it has a value.
bool CXmlDoc::FindAttribute(i32 index, std::string_view name, i32& valueBegin, i32& valueEnd) const {
  const char* text = m_text.data();
  for (const AttributeSpan& a : AttributesOf(index)) {
    if (!CXmlDoc::NameMatches(std::string_view(text + a.nameBegin, static_cast<std::size_t>(a.nameEnd - a.nameBegin)),
                     name))
      continue;
    if (a.valueBegin < 0) return false;  // an unquoted value is never found
    valueBegin = a.valueBegin;
    valueEnd = a.valueEnd;
    return true;
  }
  return false;
}

std::uint32_t CXmlDoc::FindRawValues(const std::string_view* names, std::size_t count,
                                     std::string_view* raw) const {
  count = std::min(count, kMaxNames);
  ListName list[kMaxNames];
  for (std::size_t i = 0; i < count; ++i) list[i] = MakeListName(names, count, i);
  return FindRawValuesIn(list, count, raw);
}

// The shape our files have: the tag's name, then name="value" for each name of the list in its
// order, each after white space. Read straight, these tokens decide every name as the walk of
// FindRawValuesIn would; at the first byte that does not fit the shape the answer is false and
// that walk reads the tag. Away from the end of the text, an attribute written after one
// space is compared a word at a time, and its value's closing quote looked for the same way.
bool CXmlDoc::ReadInListOrder(i32 index, const ListName* list, std::size_t count, std::string_view* raw,
                              std::uint32_t& found) const {
  const char* text = m_text.data();
  const i32 size = static_cast<i32>(m_text.size());
  const auto cls = [&](i32 pos) { return kClasses.of[static_cast<unsigned char>(text[pos])]; };
  const auto endsName = [&](i32 pos) { return cls(pos) > ByteClass::Quote && (text[pos] != '\0' || pos >= size); };
  i32 pos = m_spans[index].startOpen + 1;
  if (cls(pos) != ByteClass::Name || pos >= size) return false;
  while (!endsName(pos)) ++pos;
  std::uint32_t open = count == 32 ? ~0u : (1u << count) - 1;
  found = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const ListName& entry = list[i];
    if (entry.decides == 0) return false;
    const std::string_view name = entry.name;
    i32 begin;
    if (entry.mask[0] != 0 && pos + 16 <= size && ((LoadWord(text + pos) ^ entry.word[0]) & entry.mask[0]) == 0 &&
        ((LoadWord(text + pos + 8) ^ entry.word[1]) & entry.mask[1]) == 0) {
      begin = pos + static_cast<i32>(name.size()) + 3;
    } else {
      if (cls(pos) != ByteClass::White) return false;
      do ++pos;
      while (cls(pos) == ByteClass::White);
      // The name's bytes there, the token ending after them at the '='.
      if (name.size() > static_cast<std::size_t>(size - pos)) return false;
      for (std::size_t k = 0; k < name.size(); ++k)
        if (text[pos + static_cast<i32>(k)] != name[k]) return false;
      pos += static_cast<i32>(name.size());
      if (text[pos] != '=' || pos >= size) return false;
      ++pos;
      if (text[pos] != '"' && text[pos] != '\'') return false;
      begin = pos + 1;
    }
    const i32 end = ValueEnd(text, begin, size, text[begin - 1]);
    if (end >= size) return false;
    const std::uint32_t made = entry.decides & open;
    open &= ~made;
    found |= made;
    const std::string_view value(text + begin, static_cast<std::size_t>(end - begin));
    for (std::uint32_t rest = made; rest != 0; rest &= rest - 1) raw[std::countr_zero(rest)] = value;
    pos = end + 1;
  }
  return true;
}

// The same rule as FindAttribute for each name, in one walk: the first attribute whose name
// matches decides, with its value or (unquoted) without one. One attribute may decide several
// names ("x" matches "x" and "x["). A tag of our files' shape is read without tokenizing it.
std::uint32_t CXmlDoc::FindRawValuesIn(const ListName* list, std::size_t count, std::string_view* raw) const {
  const i32 index = m_cursor.currentIndex;
  if (index == 0 || count == 0) return 0;
  count = std::min(count, kMaxNames);
  std::uint32_t found = 0;
  if (ReadInListOrder(index, list, count, raw, found)) return found;
  found = 0;
  std::uint32_t open = count == 32 ? ~0u : (1u << count) - 1;  // names not decided yet
  const char* text = m_text.data();
  for (const AttributeSpan& a : AttributesOf(index)) {
    const std::string_view token(text + a.nameBegin, static_cast<std::size_t>(a.nameEnd - a.nameBegin));
    for (std::uint32_t rest = open; rest != 0; rest &= rest - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(rest));
      if (!NameMatches(token, list[i].name)) continue;
      open &= ~(1u << i);
      if (a.valueBegin >= 0) {
        found |= 1u << i;
        raw[i] = std::string_view(text + a.valueBegin, static_cast<std::size_t>(a.valueEnd - a.valueBegin));
      }
    }
    if (open == 0) break;
  }
  return found;
}

bool CXmlDoc::ParseBool(std::string_view raw, bool def) {
  if (raw == "true") return true;
  if (raw == "false") return false;
  return def;
}

bool CXmlDoc::FindRawValue(std::string_view name, std::string_view& raw) const {
  i32 begin = 0;
  i32 end = 0;
  if (m_cursor.currentIndex == 0 || !FindAttribute(m_cursor.currentIndex, name, begin, end)) return false;
  raw =
      std::string_view(m_text).substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
  return true;
}

std::string CXmlDoc::GetAttribute(std::string_view name) const {
  std::string_view raw;
  return FindRawValue(name, raw) ? UnescapeAttribute(raw) : std::string();
}

bool CXmlDoc::SetAttribute(std::string_view name, std::string_view text) {
  const i32 index = m_cursor.currentIndex;
  if (index == 0 || !IsNameToken(name)) return false;
  const bool empty = IsEmpty(index);
  const i32 tagEnd = empty ? m_spans[index].startClose - 1 : m_spans[index].startClose;
  i32 begin = 0;
  i32 end = 0;
  const bool found = FindAttribute(index, name, begin, end);
  // A quoted value that runs past the end of the start tag (a '>' inside the quotes
  // ended the tag) would swallow indexed text; such a tag is left alone.
  if (found && end >= tagEnd) return false;
  // When the tag's scan ended right where the new attribute goes, the attribute becomes one
  // more entry and nothing before it reads differently, so the tokenized tag stays usable.
  const bool keepAttributes = !found && m_attrsStop == tagEnd;
  // The new bytes: the escaped value, or a space, the name, '=' and the quoted value.
  const std::size_t valueSize = EscapedSize(text);
  const std::size_t size = found ? valueSize : name.size() + valueSize + 4;
  const i32 replaced = found ? end - begin : 0;
  const i32 at = found ? begin : tagEnd;
  if (!Fits(static_cast<std::int64_t>(size) - replaced)) return false;
  const i32 delta = static_cast<i32>(size) - replaced;
  char* out = OpenGap(at, replaced, size);
  if (!found) {
    *out++ = ' ';
    out = std::copy(name.begin(), name.end(), out);
    *out++ = '=';
    *out++ = '"';
  }
  out = WriteEscaped(out, text, valueSize);
  if (!found) *out = '"';
  ShiftFrom(index, at + replaced, delta, true);
  if (keepAttributes) {
    const i32 nameBegin = at + 1;
    const i32 nameEnd = nameBegin + static_cast<i32>(name.size());
    m_attrs.push_back(AttributeSpan{nameBegin, nameEnd, nameEnd + 2, at + delta - 1});
    m_attrsStop = tagEnd + delta;
    m_attrsElement = index;
  }
  return true;
}

namespace {

// Decimal text of a number, in a buffer that lives as long as the call.
struct DecimalText {
  char buffer[16];
  std::size_t size = 0;
  template <class T>
  explicit DecimalText(T value) {
    size = static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
  }
  std::string_view View() const { return std::string_view(buffer, size); }
};

}  // namespace

bool CXmlDoc::SetAttributeInt(std::string_view name, std::int32_t value) {
  return SetAttribute(name, DecimalText(value).View());
}

bool CXmlDoc::SetAttributeUnsigned(std::string_view name, std::uint32_t value) {
  return SetAttribute(name, DecimalText(value).View());
}

bool CXmlDoc::SetAttributeBool(std::string_view name, bool value) {
  return SetAttribute(name, value ? "true" : "false");
}

std::string CXmlDoc::ColorText(std::uint32_t color) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", color & 0xFFu, (color >> 8) & 0xFFu,
                (color >> 16) & 0xFFu);
  return buffer;
}

bool CXmlDoc::SetAttributeColor(std::string_view name, std::uint32_t color) {
  return SetAttribute(name, ColorText(color));
}

std::string CXmlDoc::GetAttributeString(std::string_view name, std::string_view def) const {
  std::string value = GetAttribute(name);
  return value.empty() ? std::string(def) : value;
}

// Entities decode only to < & > ' and ", none of them a blank, a sign, a digit or a letter,
// so numbers and booleans read the same from the escaped bytes, without a copy.
std::int32_t CXmlDoc::GetAttributeInt(std::string_view name, std::int32_t def) const {
  std::string_view raw;
  return FindRawValue(name, raw) ? ParseInt(raw, def) : def;
}

std::int32_t CXmlDoc::GetAttributeLong(std::string_view name, std::int32_t def) const {
  return GetAttributeInt(name, def);
}

bool CXmlDoc::GetAttributeBool(std::string_view name, bool def) const {
  std::string_view raw;
  return FindRawValue(name, raw) ? ParseBool(raw, def) : def;
}

void CXmlDoc::AppendEscaped(std::string& out, std::string_view value) {
  const std::size_t size = EscapedSize(value);
  const std::size_t done = out.size();
  out.resize(done + size);
  WriteEscaped(out.data() + done, value, size);
}

std::string CXmlDoc::EscapeAttribute(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 8);
  AppendEscaped(out, value);
  return out;
}

std::string CXmlDoc::UnescapeAttribute(std::string_view value) {
  static constexpr struct {
    std::string_view name;
    char c;
  } kEntities[] = {{"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'}};
  const std::size_t firstAmp = value.find('&');
  if (firstAmp == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size());
  out.append(value.substr(0, firstAmp));
  for (std::size_t i = firstAmp; i < value.size(); ++i) {
    if (value[i] == '&') {
      const std::string_view rest = value.substr(i + 1);
      bool replaced = false;
      for (const auto& entity : kEntities) {
        if (rest.starts_with(entity.name)) {
          out += entity.c;
          i += entity.name.size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out += value[i];
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Self-check

bool CXmlDoc::IsIndexConsistent() const {
  const i32 size = static_cast<i32>(m_text.size());
  const i32 records = static_cast<i32>(m_spans.size());
  const auto at = [&](i32 pos) { return m_text[static_cast<std::size_t>(pos)]; };
  const i32 root = m_spans[0].firstChild;
  if (root == 0) return records == 1;
  if (root >= records || m_spans[root].nextSibling != 0 || m_spans[root].parent != 0) return false;
  i32 visited = 0;
  // Walk in document order; each element must start after the previous one ended (or after
  // its parent's start tag) and must sit inside its parent.
  i32 n = root;
  for (;;) {
    if (++visited >= records) return false;
    const ElementSpan& e = m_spans[n];
    if (e.startOpen < 0 || e.startOpen >= e.startClose || e.endClose >= size) return false;
    if (at(e.startOpen) != '<' || at(e.startClose) != '>') return false;
    if (e.startClose == e.endOpen + 1) {
      if (at(e.endOpen) != '/' || e.endClose != e.startClose || e.firstChild != 0) return false;
    } else {
      if (e.endOpen <= e.startClose || e.endClose <= e.endOpen) return false;
      if (at(e.endOpen) != '<' || at(e.endClose) != '>') return false;
    }
    if (TagNameOf(n).empty()) return false;
    if (e.parent != 0) {
      const ElementSpan& p = m_spans[e.parent];
      if (e.startOpen <= p.startClose || e.endClose >= p.endOpen) return false;
    }
    if (e.firstChild) {
      if (e.firstChild >= records || m_spans[e.firstChild].parent != n) return false;
      n = e.firstChild;
      continue;
    }
    if (e.lastChild != 0) return false;
    for (;;) {
      if (n == root) return visited == records - 1;
      const ElementSpan& c = m_spans[n];
      if (c.nextSibling) {
        if (c.nextSibling >= records) return false;
        const ElementSpan& s = m_spans[c.nextSibling];
        if (s.parent != c.parent || s.startOpen <= c.endClose) return false;
        n = c.nextSibling;
        break;
      }
      if (m_spans[c.parent].lastChild != n) return false;
      n = c.parent;
    }
  }
}

}  // namespace pelio
