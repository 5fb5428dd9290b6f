/*
 * Each writing call asks Room for the most bytes it can need, fills them through a raw pointer and
 * reports the end with Commit, so m_used, not m_text.size(), is the length of the text. A start
 * tag stays without its '>' until StartChild or Close decides how it ends. m_open and m_names form
 * a stack of the open names, from which Close writes the end tags.
 */
#include "xml/XmlTextWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "xml/XmlDoc.h"
#include "xml/XmlEscape.h"

namespace pelio {

namespace {

char* Put(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

char* PutCrLf(char* out) {
  out[0] = '\r';
  out[1] = '\n';
  return out + 2;
}

}  // namespace

CXmlTextWriter::CXmlTextWriter(std::string prolog) : m_text(std::move(prolog)), m_used(m_text.size()) {}

void CXmlTextWriter::Reserve(std::size_t bytes) {
  m_text.reserve(bytes);
}

void CXmlTextWriter::SpillTo(std::size_t chunk, std::function<bool(std::string_view)> spill) {
  // A chunk of 0 would read as "no spilling" in m_chunk, so it is raised to 1.
  m_chunk = std::max<std::size_t>(chunk, 1);
  m_spill = std::move(spill);
  if (m_text.size() < m_chunk) m_text.resize(m_chunk);
}

bool CXmlTextWriter::Finish() {
  if (m_chunk == 0) return true;
  // After a failed spill the bytes are dropped, yet they still count in m_spilled and the buffer
  // still starts over.
  if (!m_spillFailed && m_used > 0 && !m_spill(std::string_view(m_text.data(), m_used))) m_spillFailed = true;
  m_spilled += m_used;
  m_used = 0;
  return !m_spillFailed;
}

void CXmlTextWriter::Grow(std::size_t n) {
  if (m_chunk != 0) {
    // Emptying the buffer sets m_used to 0, which is why Room computes its pointer only after
    // Grow. A piece longer than the whole buffer then widens it.
    Finish();
    if (m_text.size() < n) m_text.resize(n);
    return;
  }
  // Within the reserved capacity the buffer is taken in steps that stay in the cache while
  // they are filled; beyond it, it grows by half again, so each byte is copied a bounded
  // number of times.
  constexpr std::size_t kStep = 64 * 1024;
  // With 200000 bytes of buffer nearly full and a small n, the new size is 300000 when nothing is
  // reserved, but 265536 within a reserved capacity of 1000000.
  const std::size_t need = m_used + n;
  std::size_t size = std::max(need, m_text.size() + std::max(m_text.size() / 2, kStep));
  if (need <= m_text.capacity()) size = std::min(std::max(need, m_text.size() + kStep), m_text.capacity());
  m_text.resize(size);
}

void CXmlTextWriter::StartChild() {
  if (m_open.empty() || m_open.back().hasChildren) return;
  char* out = Room(3);
  *out++ = '>';
  Commit(PutCrLf(out));
  m_open.back().hasChildren = true;
}

void CXmlTextWriter::PushName(std::string_view name) {
  m_names.append(name);
  // After "Scene" and then "Frame3", m_names is "SceneFrame3" with ends 5 and 11, so each name
  // begins where the one below it ends.
  m_open.push_back({m_names.size(), false});
}

void CXmlTextWriter::Open(std::string_view name) {
  StartChild();
  char* out = Room(name.size() + 1);
  *out++ = '<';
  Commit(Put(out, name));
  PushName(name);
}

void CXmlTextWriter::OpenNumbered(std::string_view prefix, std::uint32_t n) {
  StartChild();
  char* out = Room(prefix.size() + 1 + kMaxDecimal);
  *out++ = '<';
  char* const name = out;
  out = Put(out, prefix);
  out = PutDecimal(out, n);
  Commit(out);
  // The view points into m_text, so the name must be copied before the next Room call, which may
  // move or restart the buffer.
  PushName(std::string_view(name, static_cast<std::size_t>(out - name)));
}

void CXmlTextWriter::Attribute(std::string_view name, std::string_view value) {
  const std::size_t valueSize = xml_escape::EscapedSize(value);
  char* out = Room(name.size() + valueSize + 4);
  *out++ = ' ';
  out = Put(out, name);
  *out++ = '=';
  *out++ = '"';
  out = xml_escape::WriteEscaped(out, value, valueSize);
  *out++ = '"';
  Commit(out);
}

void CXmlTextWriter::AttributeColor(std::string_view name, std::uint32_t color) {
  Attribute(name, CXmlDoc::ColorText(color));
}

void CXmlTextWriter::Close() {
  if (m_open.empty()) return;
  const OpenElement e = m_open.back();
  m_open.pop_back();
  const std::size_t nameBegin = m_open.empty() ? 0 : m_open.back().nameEnd;
  if (!e.hasChildren) {
    char* out = Room(4);
    *out++ = '/';
    *out++ = '>';
    Commit(PutCrLf(out));
  } else {
    const std::string_view name(m_names.data() + nameBegin, e.nameEnd - nameBegin);
    char* out = Room(name.size() + 5);
    *out++ = '<';
    *out++ = '/';
    out = Put(out, name);
    *out++ = '>';
    Commit(PutCrLf(out));
  }
  // Cut only now, as the end tag above was still reading the name from m_names.
  m_names.resize(nameBegin);
}

const std::string& CXmlTextWriter::Text() const {
  // This leaves no spare room, so the next write goes through Grow and may invalidate the returned
  // reference.
  m_text.resize(m_used);
  return m_text;
}

std::string CXmlTextWriter::TakeText() {
  m_text.resize(m_used);
  m_used = 0;
  m_open.clear();
  m_names.clear();
  return std::move(m_text);
}

}  // namespace pelio
