// Parses the input, then runs cursor and attribute operations over it and checks after each
// one that the element index still points at the right bytes. Input: document text, then
// optionally a NUL byte and an operation script (without one, the text doubles as script).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/XmlDoc.h"

namespace {

constexpr std::string_view kNames[] = {
    "Scene", "Element0", "Background", "Action0", "Image0", "Frame0", "A", "B", "x",
    "Name",  "Time",     "a b",        "a[b",     "",       "<",      ">", "/", "=",
};

class Script {
 public:
  explicit Script(std::string_view bytes) : m_bytes(bytes) {}
  bool Done() const { return m_pos >= m_bytes.size(); }
  std::uint8_t Byte() { return Done() ? 0 : static_cast<std::uint8_t>(m_bytes[m_pos++]); }
  // A name from the list, or a few bytes straight from the script.
  std::string Name() {
    const std::uint8_t b = Byte();
    if (b & 0x80) {
      const std::size_t len =
          std::min<std::size_t>(b & 0x07, m_bytes.size() - std::min(m_pos, m_bytes.size()));
      std::string s(m_bytes.substr(m_pos, len));
      m_pos += len;
      return s;
    }
    return std::string(kNames[b % std::size(kNames)]);
  }

 private:
  std::string_view m_bytes;
  std::size_t m_pos = 0;
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view text = input.substr(0, split);
  Script script(split == std::string_view::npos ? text : input.substr(split + 1));

  pelio::CXmlDoc doc;
  doc.SetDocText(std::string(text));
  Check(doc.IsIndexConsistent());
  for (int steps = 0; steps < 200 && !script.Done(); ++steps) {
    const std::string before = doc.GetDocText();
    const pelio::CXmlDoc::Cursor cursor = doc.GetCursor();
    bool changed = true;
    switch (script.Byte() % 12) {
      case 0:
        doc.ResetCursor();
        break;
      case 1:
        changed = doc.FindElement(script.Name());
        break;
      case 2:
        changed = doc.EnterElement();
        break;
      case 3:
        changed = doc.LeaveElement();
        break;
      case 4:
        changed = doc.AddElement(script.Name());
        break;
      case 5: {
        const std::string name = script.Name();
        const std::string value = doc.GetAttribute(name);
        (void)doc.GetAttributeString(name, "d");
        (void)doc.GetAttributeInt(name, 7);
        (void)doc.GetAttributeBool(name, true);
        changed = false;
        break;
      }
      case 6: {
        const std::string name = script.Name();
        changed = doc.SetAttribute(name, script.Name());
        break;
      }
      case 7:
        changed = doc.SetAttributeInt(script.Name(), -static_cast<int>(script.Byte()));
        break;
      case 8:
        changed = doc.SetAttributeColor(script.Name(), script.Byte() * 0x010203u);
        break;
      case 9:
        changed = doc.SetAttributeBool(script.Name(), script.Byte() & 1);
        break;
      case 10: {
        // What the engine wrote reads again, or at least fails cleanly.
        pelio::CXmlDoc again;
        again.SetDocText(doc.GetDocText());
        Check(again.IsIndexConsistent());
        changed = false;
        break;
      }
      default: {
        // Walk down the first children as far as they go.
        for (int depth = 0; depth < 64 && doc.EnterElement(); ++depth) {
          const std::string name = script.Name();
          if (!doc.FindElement(name)) break;
        }
        break;
      }
    }
    Check(doc.IsIndexConsistent());
    if (!changed) {
      // A refused operation leaves text and cursor alone.
      const pelio::CXmlDoc::Cursor now = doc.GetCursor();
      Check(doc.GetDocText() == before);
      Check(now.parentIndex == cursor.parentIndex && now.currentIndex == cursor.currentIndex &&
            now.childIndex == cursor.childIndex);
    }
  }
  return 0;
}
