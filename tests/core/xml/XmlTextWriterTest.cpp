#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/XmlDoc.h"
#include "xml/XmlTextWriter.h"

namespace pelio {
namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n";

// The same little document built by the one-pass writer and by the document's edits:
// nesting, numbered names, escaping, every kind of number.
template <class Writer>
void Build(Writer& w) {
  w.Open("Scene");
  w.Attribute("Name", "a & <\"b\">");
  for (std::uint32_t i = 0; i < 3; ++i) {
    w.OpenNumbered("Action", i);
    w.AttributeInt("Min", -2147483647 - 1);
    w.AttributeUnsigned("Color", 4294967295u);
    for (std::uint32_t k = 0; k < i; ++k) {
      w.OpenNumbered("LongElementNameFrame", 10 * k);
      w.AttributeBool("On", k % 2 == 0);
      w.AttributeColor("Back", 0x00112233u);
      w.Close();
    }
    w.Close();
  }
  w.Close();
}

struct DocWriter {
  CXmlDoc doc;
  int depth = 0;
  explicit DocWriter(const std::string& prolog) { doc.SetDocText(prolog); }
  void Open(std::string_view name) {
    if (depth++ > 0) doc.EnterElement();
    doc.AddElement(name);
  }
  void OpenNumbered(std::string_view prefix, std::uint32_t n) { Open(std::string(prefix) + std::to_string(n)); }
  void Attribute(std::string_view n, std::string_view v) { doc.SetAttribute(n, v); }
  void AttributeInt(std::string_view n, std::int32_t v) { doc.SetAttributeInt(n, v); }
  void AttributeUnsigned(std::string_view n, std::uint32_t v) { doc.SetAttributeUnsigned(n, v); }
  void AttributeBool(std::string_view n, bool v) { doc.SetAttributeBool(n, v); }
  void AttributeColor(std::string_view n, std::uint32_t v) { doc.SetAttributeColor(n, v); }
  void Close() {
    if (--depth > 0) doc.LeaveElement();
  }
};

TEST(XmlTextWriter, WritesTheEditedDocumentsText) {
  DocWriter edited(kDecl);
  Build(edited);
  CXmlTextWriter text(kDecl);
  Build(text);
  EXPECT_EQ(text.Text(), edited.doc.GetDocText());
  EXPECT_EQ(text.Size(), text.Text().size());
}

// Handed on in chunks of any size, the bytes are those of the whole text, names of open
// elements that began in an earlier chunk included; a refused chunk stops the handing on.
TEST(XmlTextWriter, ChunksMakeUpTheWholeText) {
  CXmlTextWriter whole(kDecl);
  Build(whole);
  for (std::size_t chunk : {1u, 7u, 300u, 1u << 20}) {
    std::string joined;
    int chunks = 0;
    CXmlTextWriter w(kDecl);
    w.SpillTo(chunk, [&](std::string_view bytes) {
      joined += bytes;
      ++chunks;
      return true;
    });
    Build(w);
    EXPECT_TRUE(w.Finish());
    EXPECT_EQ(joined, whole.Text()) << chunk;
    EXPECT_EQ(w.Size(), whole.Text().size()) << chunk;
    if (chunk < whole.Text().size()) {
      EXPECT_GT(chunks, 1) << chunk;
    }
  }
  int calls = 0;
  CXmlTextWriter refused(kDecl);
  refused.SpillTo(1, [&](std::string_view) { return ++calls < 2; });
  Build(refused);
  EXPECT_FALSE(refused.Finish());
  EXPECT_EQ(calls, 2);
}

constexpr std::array<std::string_view, 3> kLeafNames = {"A", "Longer", "Z9"};

// A leaf written in one go is the element written piece by piece, for every kind of number
// (single digits, their neighbours, the extremes), at the root, first in its parent and
// after a sibling, whole and in chunks of one byte.
TEST(XmlTextWriter, NumberLeafIsTheElementWrittenPieceByPiece) {
  const std::array<std::int32_t, 3> cases[] = {
      {0, 9, 10}, {-1, -10, 1}, {2147483647, -2147483647 - 1, 5}, {99, 100, 123456}};
  for (std::size_t chunk : {1u, 1u << 20}) {
    for (const auto& values : cases) {
      for (std::uint32_t n : {0u, 7u, 10u, 4294967295u}) {
        CXmlTextWriter pieces(kDecl);
        CXmlTextWriter leaf(kDecl);
        std::string joined;
        leaf.SpillTo(chunk, [&](std::string_view bytes) {
          joined += bytes;
          return true;
        });
        pieces.Open("Root");
        leaf.Open("Root");
        for (int i = 0; i < 2; ++i) {
          pieces.OpenNumbered("Leaf", n);
          for (std::size_t k = 0; k < values.size(); ++k) pieces.AttributeInt(kLeafNames[k], values[k]);
          pieces.Close();
          leaf.NumberLeaf<kLeafNames>("Leaf", n, values);
        }
        pieces.Close();
        leaf.Close();
        ASSERT_TRUE(leaf.Finish());
        EXPECT_EQ(joined, pieces.Text()) << values[0] << " " << n << " " << chunk;
      }
    }
  }
  CXmlTextWriter pieces(kDecl), leaf(kDecl);
  pieces.OpenNumbered("Only", 3);
  for (std::size_t k = 0; k < kLeafNames.size(); ++k) pieces.AttributeInt(kLeafNames[k], -3);
  pieces.Close();
  leaf.NumberLeaf<kLeafNames>("Only", 3, {-3, -3, -3});
  EXPECT_EQ(leaf.Text(), pieces.Text());
}

}  // namespace
}  // namespace pelio
