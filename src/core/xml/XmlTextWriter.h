#pragma once
// Writes an XML text from start to end in one pass, in the layout CXmlDoc's editing
// operations give a document built element by element: no indentation, every tag on its
// own line ended by CR LF, an element without children closed as "<Name .../>". Writers
// of whole files use it so that a file of many elements costs no more than its bytes;
// CXmlDoc keeps the edits for callers that change a document in place.
//
// The bytes go straight into one buffer, which either holds the whole text (sized up front
// by Reserve from an estimate) or is handed on in chunks as it fills (SpillTo), so that a
// text of any size is written through a buffer that stays in the cache. Nothing is
// allocated per element or attribute.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelio {

class CXmlTextWriter {
 public:
  // prolog: the text before the root element (a declaration with its line end).
  explicit CXmlTextWriter(std::string prolog);

  // Room for about bytes of text in all, so that the buffer need not grow on the way.
  void Reserve(std::size_t bytes);
  // From now on, each time about chunk bytes are written they go to spill, and the buffer
  // starts over; Finish hands on the rest. Once spill returns false nothing more goes to it
  // and Finish returns false.
  void SpillTo(std::size_t chunk, std::function<bool(std::string_view)> spill);
  bool Finish();

  // Starts a child of the open element (the root when none is open).
  void Open(std::string_view name);
  // The same for the name prefix followed by the decimal number n ("Frame3").
  void OpenNumbered(std::string_view prefix, std::uint32_t n);
  // An attribute of the element opened last; only before its first child.
  void Attribute(std::string_view name, std::string_view value);
  void AttributeInt(std::string_view name, std::int32_t value) { AttributeNumber(name, value); }
  void AttributeUnsigned(std::string_view name, std::uint32_t value) { AttributeNumber(name, value); }
  void AttributeBool(std::string_view name, bool value) { Attribute(name, value ? "true" : "false"); }
  void AttributeColor(std::string_view name, std::uint32_t color);
  // Ends the element opened last.
  void Close();
  // A whole element without children, named prefix followed by n, with number attributes
  // named by the array Names: the same bytes as OpenNumbered, AttributeInt for each and
  // Close, made in one go. The names are known when compiled, so each is copied as a
  // fixed number of bytes.
  template <const auto& Names, std::size_t N = Names.size()>
  void NumberLeaf(std::string_view prefix, std::uint32_t n, const std::array<std::int32_t, N>& values) {
    static_assert(N == Names.size());
    constexpr std::size_t kNamesSize = [] {
      std::size_t size = 0;
      for (std::string_view name : Names) size += name.size();
      return size;
    }();
    StartChild();
    char* out = Room(prefix.size() + 1 + kMaxDecimal + kNamesSize + N * (kMaxDecimal + 4) + 4);
    *out++ = '<';
    out = std::copy(prefix.begin(), prefix.end(), out);
    out = PutDecimal(out, n);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((out = PutNumberAttribute<Names[I].size()>(out, Names[I].data(), values[I])), ...);
    }(std::make_index_sequence<N>{});
    *out++ = '/';
    *out++ = '>';
    *out++ = '\r';
    *out++ = '\n';
    Commit(out);
  }

  // The text written so far (since the last spill, when spilling).
  const std::string& Text() const;
  std::string TakeText();
  // All bytes written, spilled ones included.
  std::size_t Size() const { return m_spilled + m_used; }

 private:
  struct OpenElement {
    std::size_t nameEnd = 0;  // where its name ends in m_names
    bool hasChildren = false;
  };
  // Where the next n bytes go; they count once Commit is told how far they were written.
  char* Room(std::size_t n) {
    if (m_text.size() - m_used < n) Grow(n);
    return m_text.data() + m_used;
  }
  void Commit(char* end) { m_used = static_cast<std::size_t>(end - m_text.data()); }
  void Grow(std::size_t n);
  // Ends the start tag of the open element when its first child comes.
  void StartChild();
  void PushName(std::string_view name);

  // Digits never need escaping, so they go straight into the text. Inline, as the name's
  // length is then known where it is called.
  template <class T>
  void AttributeNumber(std::string_view name, T value) {
    char* out = Room(name.size() + kMaxDecimal + 4);
    *out++ = ' ';
    out = std::copy(name.begin(), name.end(), out);
    *out++ = '=';
    *out++ = '"';
    out = PutDecimal(out, value);
    *out++ = '"';
    Commit(out);
  }
  template <std::size_t NameSize>
  static char* PutNumberAttribute(char* out, const char* name, std::int32_t value) {
    *out++ = ' ';
    std::memcpy(out, name, NameSize);
    out += NameSize;
    *out++ = '=';
    *out++ = '"';
    out = PutDecimal(out, value);
    *out++ = '"';
    return out;
  }
  // Most numbers of a scene file are single digits (flags, small counts): those need no
  // call of the general conversion.
  template <class T>
  static char* PutDecimal(char* out, T value) {
    if (value >= 0 && value < 10) {
      *out = static_cast<char>('0' + value);
      return out + 1;
    }
    return std::to_chars(out, out + kMaxDecimal, value).ptr;
  }
  // The most bytes a 32-bit number takes in decimal, its sign included.
  static constexpr std::size_t kMaxDecimal = 11;

  // Holds the text in its first m_used bytes; the rest is room already made. Text() cuts it
  // to the written bytes, which is why it is mutable.
  mutable std::string m_text;
  std::size_t m_used = 0;
  std::size_t m_spilled = 0;
  std::size_t m_chunk = 0;  // 0: no spilling
  std::function<bool(std::string_view)> m_spill;
  bool m_spillFailed = false;
  // The names of the open elements one after another, for their end tags.
  std::string m_names;
  std::vector<OpenElement> m_open;
};

}  // namespace pelio
