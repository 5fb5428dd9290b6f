// The project reader on arbitrary bytes: it must never crash, and whatever it reads must
// write out as a file that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "env/QuietPrompt.h"
#include "env/TextEncoding.h"
#include "xml/XmlDoc.h"

namespace {

// Says Yes to every question, so that bad library entries are skipped and reading goes on.
// Reads text into doc (as the open command does, without the file) and writes it back;
// nothing when the read fails.
std::optional<std::string> ReadAndWrite(pelio::CPelioSceneDoc& doc, const std::string& text) {
  doc.OnNewDocument();
  pelio::CXmlDoc xml;
  if (!xml.SetDocText(text)) return std::nullopt;
  doc.SetLoading(true);
  doc.CreateEmptyModel();
  bool ok = doc.ReadProject(xml);
  doc.SetLoading(false);
  if (!ok) return std::nullopt;
  pelio::CXmlDoc out;
  if (!doc.WriteProject(out)) std::abort();
  return out.GetDocText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A file's bytes taken over (decoded in their own buffer where they can be) read as a copy
  // of them does, with and without room to grow.
  for (bool room : {false, true}) {
    std::string owned(bytes);
    if (room) owned.reserve(size * 2 + 16);
    if (pelio::DecodeOwnedFileText(std::move(owned)) != pelio::DecodeFileText(bytes)) std::abort();
  }
  std::optional<std::string> text = pelio::Gb18030ToUtf8(bytes);
  if (!text) return 0;
  pelio::CQuietPrompt prompt(pelio::MsgAnswer::Yes);
  pelio::CPelioSceneDoc doc;
  doc.SetUserPrompt(&prompt);
  std::optional<std::string> first = ReadAndWrite(doc, *text);
  if (!first) return 0;
  // What the writer made must read back and write out unchanged.
  std::optional<std::string> second = ReadAndWrite(doc, *first);
  if (!second || *second != *first) std::abort();
  doc.SetUserPrompt(nullptr);
  return 0;
}
