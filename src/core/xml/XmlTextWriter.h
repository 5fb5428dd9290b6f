#pragma once
// Writes an XML text from start to end in one pass, in the layout CXmlDoc's editing
// operations give a document built element by element: no indentation, every tag on its
// own line ended by CR LF, an element without children closed as "<Name .../>". Writers
// of whole files use it so that a file of many elements costs no more than its bytes;
// CXmlDoc keeps the edits for callers that change a document in place.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelio {

class CXmlTextWriter {
 public:
  // prolog: the text before the root element (a declaration with its line end).
  explicit CXmlTextWriter(std::string prolog);

  // Starts a child of the open element (the root when none is open).
  void Open(std::string_view name);
  // An attribute of the element opened last; only before its first child.
  void Attribute(std::string_view name, std::string_view value);
  void AttributeInt(std::string_view name, std::int32_t value);
  void AttributeUnsigned(std::string_view name, std::uint32_t value);
  void AttributeBool(std::string_view name, bool value);
  void AttributeColor(std::string_view name, std::uint32_t color);
  // Ends the element opened last.
  void Close();

  const std::string& Text() const { return m_text; }
  std::string TakeText() { return std::move(m_text); }

 private:
  struct OpenElement {
    std::string name;
    bool hasChildren = false;
  };
  std::string m_text;
  std::vector<OpenElement> m_open;
};

}  // namespace pelio
