#pragma once
// Our own small XML reader and writer. The document is one byte string plus an index of
// element positions inside it; a cursor walks the elements, reads attributes, adds empty
// elements and sets attributes. Output formatting (one element per line, CR LF, no
// indentation) falls out of the insertion rules, so files come out byte for byte the same
// every time. Bytes are never re-encoded; every delimiter we scan for is below 0x40, so
// scanning a GBK text byte by byte is safe. Reading attributes keeps the last start tag it
// tokenized, so one CXmlDoc serves one thread at a time, reads included.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelio {

class CXmlDoc {
 public:
  // One element's place in the text. Record 0 stands for the document level.
  struct ElementSpan {
    std::int32_t startOpen = 0;   // '<' of the start tag
    std::int32_t startClose = 0;  // '>' of the start tag
    std::int32_t endOpen = 0;     // '<' of the end tag; the '/' of an empty element
    std::int32_t endClose = 0;    // '>' of the end tag; startClose for an empty element
    std::int32_t parent = 0;
    std::int32_t firstChild = 0;
    std::int32_t nextSibling = 0;
    std::int32_t lastChild = 0;  // kept so that appending a child never walks the chain
  };

  struct Cursor {
    std::int32_t parentIndex = 0;
    std::int32_t currentIndex = 0;
    std::int32_t childIndex = 0;
  };

  // Positions are 32-bit, so texts stop well before 2 GiB.
  static constexpr std::size_t kMaxTextLength = 0x7FFFFFF0u;

  CXmlDoc();
  // A lower size ceiling, so that the refusal of oversized texts can be tried cheaply.
  explicit CXmlDoc(std::size_t maxTextLength);

  // Replaces the text and indexes it; true only when a root element was read. A writer
  // starts with the declaration alone (false, no element) and then adds the root.
  bool SetDocText(std::string text);
  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) const;
  // Any text written the way SaveToFile writes the document's.
  static bool SaveTextToFile(const std::string& path, std::string_view text);

  void ResetCursor();
  bool FindElement(std::string_view name);
  // FindElement for the name prefix followed by the decimal number n ("Frame3").
  bool FindElementNumbered(std::string_view prefix, std::uint32_t n);
  bool EnterElement();
  // How many elements the current element holds directly (0 with no current element).
  std::int32_t CountChildren() const;
  bool LeaveElement();
  // Adds <name/> after the current element, or as the last child of the parent. Refused at
  // the top level once a root exists, and for a name that would not read back as one name
  // (empty, or holding white space or one of < > = \ / ? ! or starting with a quote).
  bool AddElement(std::string_view name);

  std::string GetAttribute(std::string_view name) const;
  // Replaces the value in place or appends the attribute to the start tag. Refused with no
  // current element, for a name as AddElement refuses it, and when the existing quoted value
  // runs past the end of its start tag.
  bool SetAttribute(std::string_view name, std::string_view text);

  bool SetAttributeInt(std::string_view name, std::int32_t value);
  bool SetAttributeUnsigned(std::string_view name, std::uint32_t value);
  bool SetAttributeBool(std::string_view name, bool value);
  bool SetAttributeColor(std::string_view name, std::uint32_t color);
  // Looks up every one of names (at most kMaxNames) in one walk of the current element's
  // start tag, each as GetAttribute looks it up: bit i of the result is set when names[i] has
  // a value, which raw[i] then frames still escaped (UnescapeAttribute gives the text).
  // Readers that want several attributes of a tag ask for them all at once this way.
  static constexpr std::size_t kMaxNames = 32;
  std::uint32_t FindRawValues(const std::string_view* names, std::size_t count, std::string_view* raw) const;

  // Whether an attribute whose name token is token is found by a lookup of name: name starts
  // with the token and goes on with nothing or with one of the bytes that may follow a name.
  static constexpr bool NameMatches(std::string_view token, std::string_view name) {
    if (token.empty() || token.size() > name.size()) return false;
    if (name.size() > token.size()) {
      const char next = name[token.size()];
      if (next != ' ' && next != '=' && next != '/' && next != '[') return false;
    }
    return token[0] == name[0] && name.compare(0, token.size(), token) == 0;
  }

  // One name of a list looked up in one walk: with it, which names of the list an attribute
  // written with exactly that name decides (none when the name is not one token), and, for a
  // name short enough, the bytes ' ', the name, '=' and '"' as two little-endian words with the
  // masks of the bytes they hold (both 0: not compared this way).
  struct ListName {
    std::string_view name;
    std::uint32_t decides = 0;
    std::uint64_t word[2] = {};
    std::uint64_t mask[2] = {};
  };
  static constexpr ListName MakeListName(const std::string_view* names, std::size_t count, std::size_t i) {
    ListName entry;
    entry.name = names[i];
    if (!IsOneToken(entry.name)) return entry;
    for (std::size_t j = 0; j < count; ++j)
      if (NameMatches(entry.name, names[j])) entry.decides |= 1u << j;
    const std::size_t size = entry.name.size() + 3;
    if (std::endian::native != std::endian::little || size > 16) return entry;
    for (std::size_t k = 0; k < size; ++k) {
      const char c = k == 0 ? ' ' : k == size - 2 ? '=' : k == size - 1 ? '"' : entry.name[k - 1];
      entry.word[k / 8] |= std::uint64_t{static_cast<unsigned char>(c)} << (k % 8 * 8);
      entry.mask[k / 8] |= std::uint64_t{0xFF} << (k % 8 * 8);
    }
    return entry;
  }

  // A fixed list of attribute names that a reader asks for together, made once (at compile
  // time where it is constexpr), so that the walk of a tag written in the list's order
  // compares each attribute with one name, a word at a time.
  template <std::size_t N>
  struct NameList {
    static_assert(N > 0 && N <= kMaxNames);
    ListName entries[N];
    constexpr explicit NameList(const std::string_view (&list)[N]) {
      for (std::size_t i = 0; i < N; ++i) entries[i] = MakeListName(list, N, i);
    }
  };
  // FindRawValues for the names of a list; raw has one entry per name.
  template <std::size_t N>
  std::uint32_t FindRawValues(const NameList<N>& list, std::string_view* raw) const {
    return FindRawValuesIn(list.entries, N, raw);
  }
  // Numbers and flags as GetAttributeInt and GetAttributeBool read them, from a raw value.
  // Numbers as the C runtime read them: leading white space, an optional sign, digits up to
  // the first other byte; the digits wrap modulo 2^32, so a colour written with "%u" reads
  // back. Here, as every number of a project is read through it.
  static std::int32_t ParseInt(std::string_view raw, std::int32_t def) {
    if (raw.empty()) return def;
    std::size_t i = 0;
    while (i < raw.size() && (raw[i] == ' ' || (raw[i] >= '\t' && raw[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) negative = raw[i++] == '-';
    std::uint32_t value = 0;
    for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i)
      value = value * 10u + static_cast<std::uint32_t>(raw[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
  }
  static bool ParseBool(std::string_view raw, bool def);

  std::string GetAttributeString(std::string_view name, std::string_view def) const;
  std::int32_t GetAttributeInt(std::string_view name, std::int32_t def) const;
  std::int32_t GetAttributeLong(std::string_view name, std::int32_t def) const;
  bool GetAttributeBool(std::string_view name, bool def) const;

  const std::string& GetDocText() const { return m_text; }
  const std::string& GetLastError() const { return m_error; }
  Cursor GetCursor() const { return m_cursor; }
  // Back to a place GetCursor gave, with no edit of the text since.
  void SetCursor(const Cursor& cursor) { m_cursor = cursor; }
  // Tag name of the current element, empty when there is none.
  std::string_view GetTagName() const;

  // Checks that every indexed element's positions point at the bytes they name and that
  // the links are in document order. For tests and the fuzzer.
  bool IsIndexConsistent() const;

  static std::string EscapeAttribute(std::string_view value);
  // "#RRGGBB" of a colour kept as 0x00BBGGRR, as SetAttributeColor writes it.
  static std::string ColorText(std::uint32_t color);
  static std::string UnescapeAttribute(std::string_view value);
  static void AppendEscaped(std::string& out, std::string_view value);

 private:
  struct Token {
    std::int32_t begin = 0;  // first byte of the token (inside the quotes for a string)
    std::int32_t end = 0;    // one past the last byte (the closing quote for a string)
    std::int32_t next = 0;   // where scanning resumes
    bool quoted = false;
  };

  // Whether name's bytes read as one name token in a start tag: not empty, not starting with a
  // quote, no white space, none of < > = \ / ? !. Only such a name of a NameList is compared
  // as the tag's bytes.
  static constexpr bool IsOneToken(std::string_view name) {
    if (name.empty() || name[0] == '"' || name[0] == '\'') return false;
    for (char c : name)
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '<' || c == '>' || c == '=' || c == '\\' ||
          c == '/' || c == '?' || c == '!')
        return false;
    return true;
  }
  // The one walk of FindRawValues.
  std::uint32_t FindRawValuesIn(const ListName* list, std::size_t count, std::string_view* raw) const;
  // FindRawValuesIn for a tag written name="value" in the list's order (found: its answer);
  // false for another.
  bool ReadInListOrder(std::int32_t index, const ListName* list, std::size_t count, std::string_view* raw,
                       std::uint32_t& found) const;
  // TagNameOf(index) == name, without tokenizing when the name plainly starts the tag.
  bool HasTagName(std::int32_t index, std::string_view name) const;

  bool ReadToken(std::int32_t pos, Token& tok) const;
  std::string_view TokenText(const Token& tok) const;
  std::string_view TagNameOf(std::int32_t index) const;
  bool IsEmpty(std::int32_t index) const;

  std::int32_t TakeRecord(std::int32_t parent);
  bool Parse();
  std::int32_t ParseStartTag(std::int32_t parent);
  bool ParseEndTag(std::int32_t index);
  std::int32_t SkipSpecialNode(std::int32_t lt, const Token& tok) const;
  bool Fail(std::string message);
  void ClearIndex();

  // One attribute name of a start tag as the lookup sees it, with the quoted value that the
  // lookup would find for it (valueBegin < 0: none, such as an unquoted value).
  struct AttributeSpan {
    std::int32_t nameBegin = 0;
    std::int32_t nameEnd = 0;
    std::int32_t valueBegin = -1;  // inside the quotes
    std::int32_t valueEnd = -1;
  };

  // The attributes of an element's start tag, tokenized once and kept until the text changes
  // or another element is asked about: a reader asks for every attribute of a tag in turn.
  const std::vector<AttributeSpan>& AttributesOf(std::int32_t index) const;
  void ForgetAttributes() const { m_attrsElement = 0; }
  // Attribute lookup: on success, valueBegin/valueEnd frame the bytes between the quotes.
  bool FindAttribute(std::int32_t index, std::string_view name, std::int32_t& valueBegin,
                     std::int32_t& valueEnd) const;
  // The raw (still escaped) value of the current element's attribute; false when absent.
  bool FindRawValue(std::string_view name, std::string_view& raw) const;
  // True when the text may grow by delta bytes without leaving the 32-bit range.
  bool Fits(std::int64_t delta) const;
  // Replaces len bytes at pos by size bytes left for the caller to write, growing the buffer
  // in large steps; returns where they go.
  char* OpenGap(std::int32_t pos, std::int32_t len, std::size_t size);
  // Replaces len bytes at pos by insert.
  void Splice(std::int32_t pos, std::int32_t len, std::string_view insert);
  // Moves every position at or after 'at' by delta, starting from the element where the
  // text changed (its own fields and, with withChildren, its whole subtree).
  void ShiftFrom(std::int32_t index, std::int32_t at, std::int32_t delta, bool withChildren);
  void ShiftSubtree(std::int32_t root, std::int32_t at, std::int32_t delta);

  std::string m_text;
  std::vector<ElementSpan> m_spans;  // its size is the free counter
  Cursor m_cursor;
  std::string m_error;
  std::string m_scratch;  // reused for the bytes an edit inserts
  // The tokenized start tag of element m_attrsElement (0: none). Every change of the text
  // forgets it, except that SetAttribute appends the attribute it adds.
  mutable std::vector<AttributeSpan> m_attrs;
  mutable std::int32_t m_attrsElement = 0;
  // Where the scan of that tag met its '/' or '>' (-1: the text ended first).
  mutable std::int32_t m_attrsStop = -1;
  std::size_t m_maxText = kMaxTextLength;
};

}  // namespace pelio
