#include "xml/XmlTextWriter.h"

#include <charconv>

#include "xml/XmlDoc.h"

namespace pelio {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}  // namespace

CXmlTextWriter::CXmlTextWriter(std::string prolog) : m_text(std::move(prolog)) {}

void CXmlTextWriter::Open(std::string_view name) {
  if (!m_open.empty() && !m_open.back().hasChildren) {
    m_text += '>';
    m_text += kCrLf;
    m_open.back().hasChildren = true;
  }
  m_text += '<';
  m_text += name;
  m_open.push_back({std::string(name), false});
}

void CXmlTextWriter::Attribute(std::string_view name, std::string_view value) {
  m_text += ' ';
  m_text += name;
  m_text += "=\"";
  CXmlDoc::AppendEscaped(m_text, value);
  m_text += '"';
}

void CXmlTextWriter::AttributeInt(std::string_view name, std::int32_t value) {
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  Attribute(name, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void CXmlTextWriter::AttributeUnsigned(std::string_view name, std::uint32_t value) {
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  Attribute(name, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void CXmlTextWriter::AttributeBool(std::string_view name, bool value) {
  Attribute(name, value ? "true" : "false");
}

void CXmlTextWriter::AttributeColor(std::string_view name, std::uint32_t color) {
  Attribute(name, CXmlDoc::ColorText(color));
}

void CXmlTextWriter::Close() {
  if (m_open.empty()) return;
  const OpenElement& e = m_open.back();
  if (e.hasChildren) {
    m_text += "</";
    m_text += e.name;
    m_text += '>';
  } else {
    m_text += "/>";
  }
  m_text += kCrLf;
  m_open.pop_back();
}

}  // namespace pelio
