#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"
#include "xml/XmlDoc.h"

namespace pelio {
namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";

// The way every writer of the program builds a file: declaration first, then the root, then
// children and attributes through the cursor.
TEST(XmlDocWriting, ProducesOneElementPerLineWithCrLf) {
  CXmlDoc doc;
  EXPECT_FALSE(doc.SetDocText(kDecl));
  EXPECT_EQ(doc.GetLastError(), "Element tag not found");
  ASSERT_TRUE(doc.AddElement("Scene"));
  EXPECT_EQ(doc.GetDocText(), kDecl + "<Scene/>\r\n");
  ASSERT_TRUE(doc.SetAttribute("Name", "s"));
  ASSERT_TRUE(doc.SetAttributeInt("Version", 1));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.AddElement("Elements"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.AddElement("Element"));
  ASSERT_TRUE(doc.SetAttribute("ID", "E000001"));
  ASSERT_TRUE(doc.SetAttribute("File", "a.gif"));
  ASSERT_TRUE(doc.AddElement("Element"));
  ASSERT_TRUE(doc.SetAttribute("ID", "E000002"));
  ASSERT_TRUE(doc.LeaveElement());
  ASSERT_TRUE(doc.AddElement("Background"));
  ASSERT_TRUE(doc.SetAttributeColor("TextColor", 0x00FF8000u));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.AddElement("Image"));
  ASSERT_TRUE(doc.LeaveElement());
  ASSERT_TRUE(doc.AddElement("Actions"));
  // Each child wrapped in Enter/Leave on the parent: the parent remembers its last child.
  for (const char* name : {"a", "b"}) {
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddElement("Action"));
    ASSERT_TRUE(doc.SetAttribute("Name", name));
    ASSERT_TRUE(doc.LeaveElement());
  }
  ASSERT_TRUE(doc.LeaveElement());
  EXPECT_FALSE(doc.LeaveElement());

  const std::string expected = kDecl +
                               "<Scene Name=\"s\" Version=\"1\">\r\n"
                               "<Elements>\r\n"
                               "<Element ID=\"E000001\" File=\"a.gif\"/>\r\n"
                               "<Element ID=\"E000002\"/>\r\n"
                               "</Elements>\r\n"
                               "<Background TextColor=\"#0080FF\">\r\n"
                               "<Image/>\r\n"
                               "</Background>\r\n"
                               "<Actions>\r\n"
                               "<Action Name=\"a\"/>\r\n"
                               "<Action Name=\"b\"/>\r\n"
                               "</Actions>\r\n"
                               "</Scene>\r\n";
  EXPECT_EQ(doc.GetDocText(), expected);
  EXPECT_TRUE(doc.IsIndexConsistent());

  test::TempDir dir;
  const std::string path = dir.File("out.psn");
  ASSERT_TRUE(doc.SaveToFile(path));
  EXPECT_EQ(test::ReadFileBytes(path), expected);

  // What we wrote reads back through the same cursor calls.
  CXmlDoc in;
  ASSERT_TRUE(in.LoadFromFile(path));
  ASSERT_TRUE(in.FindElement("Scene"));
  EXPECT_EQ(in.GetAttribute("Name"), "s");
  ASSERT_TRUE(in.EnterElement());
  ASSERT_TRUE(in.FindElement("Actions"));
  ASSERT_TRUE(in.EnterElement());
  ASSERT_TRUE(in.FindElement("Action"));
  EXPECT_EQ(in.GetAttribute("Name"), "a");
  ASSERT_TRUE(in.FindElement("Action"));
  EXPECT_EQ(in.GetAttribute("Name"), "b");
  EXPECT_FALSE(in.FindElement("Action"));

  if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
  }
}

TEST(XmlDocWriting, ChildOpensAnEmptyParent) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.SetDocText("<R>\r\n<A x=\"1\"/>\r\n<B/>\r\n</R>\r\n"));
  ASSERT_TRUE(doc.FindElement("R"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement("A"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.AddElement("N"));
  ASSERT_TRUE(doc.SetAttribute("k", "v"));
  EXPECT_EQ(doc.GetDocText(), "<R>\r\n<A x=\"1\">\r\n<N k=\"v\"/>\r\n</A>\r\n<B/>\r\n</R>\r\n");
  EXPECT_TRUE(doc.IsIndexConsistent());
  // The positions of the later sibling moved with the text.
  ASSERT_TRUE(doc.LeaveElement());
  EXPECT_EQ(doc.GetTagName(), "A");
  ASSERT_TRUE(doc.FindElement("B"));
  ASSERT_TRUE(doc.SetAttribute("y", "2"));
  EXPECT_EQ(doc.GetDocText(), "<R>\r\n<A x=\"1\">\r\n<N k=\"v\"/>\r\n</A>\r\n<B y=\"2\"/>\r\n</R>\r\n");
  EXPECT_TRUE(doc.IsIndexConsistent());
}

TEST(XmlDocWriting, InsertionPointsFollowTheText) {
  struct Case {
    const char* text;
    const char* after;  // element made current before adding, "" for the last child of R
    const char* expected;
  } cases[] = {
      {"<R></R>", "", "<R><N/>\r\n</R>"},
      {"<R>\r\n</R>", "", "<R>\r\n<N/>\r\n</R>"},
      {"<R><A/>  <B/></R>", "A", "<R><A/>  <N/>\r\n<B/></R>"},
      {"<R><A/>text<B/></R>", "A", "<R><A/><N/>\r\ntext<B/></R>"},
      {"<R><A/><B/></R>", "", "<R><A/><B/><N/>\r\n</R>"},
  };
  for (const Case& c : cases) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDocText(c.text)) << c.text;
    ASSERT_TRUE(doc.FindElement("R"));
    ASSERT_TRUE(doc.EnterElement());
    if (*c.after) {
      ASSERT_TRUE(doc.FindElement(c.after));
    }
    ASSERT_TRUE(doc.AddElement("N"));
    EXPECT_EQ(doc.GetDocText(), c.expected) << c.text;
    EXPECT_TRUE(doc.IsIndexConsistent()) << c.text;
  }
}

TEST(XmlDocWriting, SecondRootIsRefused) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.SetDocText("<A/>\r\n<B/>"));
  const std::string before = doc.GetDocText();
  EXPECT_FALSE(doc.AddElement("C"));
  ASSERT_TRUE(doc.FindElement("A"));
  EXPECT_FALSE(doc.AddElement("C"));  // a sibling of the root is a second root as well
  EXPECT_EQ(doc.GetDocText(), before);
  EXPECT_EQ(doc.GetCursor().currentIndex, 1);
}

// A name that would not read back as one name would leave text the index disagrees with.
TEST(XmlDocWriting, RefusesNamesThatDoNotReadBack) {
  for (const char* name : {"", "a b", "\"q", "'q", "a>b", "a/", "<", "=", "a?b", "a!"}) {
    CXmlDoc doc;
    EXPECT_FALSE(doc.AddElement(name)) << name;
    ASSERT_TRUE(doc.AddElement("A"));
    EXPECT_FALSE(doc.SetAttribute(name, "v")) << name;
    EXPECT_EQ(doc.GetDocText(), "<A/>\r\n");
  }
  CXmlDoc doc;
  ASSERT_TRUE(doc.AddElement("a[b\xBF\xD5"));
  EXPECT_TRUE(doc.SetAttribute("q\"x", "v"));  // a quote inside a name is part of it
  EXPECT_EQ(doc.GetAttribute("q\"x"), "v");
}

TEST(XmlDocAttributes, SetReplacesOnlyTheValue) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.SetDocText("<R a=\"1\" b = '' c=\"3\"><X/></R>"));
  ASSERT_TRUE(doc.FindElement("R"));
  ASSERT_TRUE(doc.SetAttribute("a", "longer value"));
  ASSERT_TRUE(doc.SetAttribute("b", "filled"));
  ASSERT_TRUE(doc.SetAttribute("c", ""));
  ASSERT_TRUE(doc.SetAttribute("d", "new"));
  EXPECT_EQ(doc.GetDocText(), "<R a=\"longer value\" b = 'filled' c=\"\" d=\"new\"><X/></R>");
  EXPECT_TRUE(doc.IsIndexConsistent());
  EXPECT_EQ(doc.GetAttribute("b"), "filled");
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement("X"));
  ASSERT_TRUE(doc.SetAttribute("q", "1"));
  EXPECT_EQ(doc.GetDocText(), "<R a=\"longer value\" b = 'filled' c=\"\" d=\"new\"><X q=\"1\"/></R>");
}

TEST(XmlDocAttributes, LookupRules) {
  struct Case {
    const char* tag;
    const char* name;
    const char* value;
  } cases[] = {
      {"<A x=\"1\"/>", "x", "1"},
      {"<A x = \"1\"/>", "x", "1"},
      {"<A x=1/>", "x", ""},                // unquoted values are never found
      {"<A xy=\"1\" x=\"2\"/>", "x", "2"},  // a longer name is another name
      {"<A x=\"1\" x=\"2\"/>", "x", "1"},
      {"<A y=\"x\" x=\"2\"/>", "x", "2"},  // quoted strings are never names
      {"<A/>", "A", ""},                   // the tag name is not an attribute
      {"<A X=\"1\"/>", "x", ""},           // case-sensitive
      {"<A / x=\"1\"></A>", "x", ""},      // a '/' ends the search
      {"<A x=\"&#65;\"/>", "x", "&#65;"},
  };
  for (const Case& c : cases) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDocText(c.tag)) << c.tag;
    ASSERT_TRUE(doc.FindElement("A")) << c.tag;
    EXPECT_EQ(doc.GetAttribute(c.name), c.value) << c.tag;
  }
}

// The attribute lookup read straight off the text, one token at a time from the '<' at the
// start of text: the raw value, or none. The engine must answer the same however it keeps
// what it has read of a tag.
std::optional<std::string_view> LookUpInText(std::string_view text, std::string_view name) {
  const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const auto delimiter = [&](char c) {
    return white(c) || std::string_view("<>=\\/?!").find(c) != std::string_view::npos;
  };
  const auto matches = [&](std::string_view token) {
    return name.starts_with(token) &&
           (name.size() == token.size() ||
            std::string_view(" =/[").find(name[token.size()]) != std::string_view::npos);
  };
  std::size_t pos = 1;
  int marked = -1;
  for (int number = 0;; ++number) {
    while (pos < text.size() && white(text[pos])) ++pos;
    if (pos >= text.size()) return std::nullopt;
    const char c = text[pos];
    if (c == '"' || c == '\'') {
      const std::size_t close = std::min(text.find(c, pos + 1), text.size());
      if (marked >= 0 && number == marked + 2) return text.substr(pos + 1, close - pos - 1);
      pos = std::min(close + 1, text.size());
      continue;
    }
    std::size_t end = pos + 1;
    if (!delimiter(c))
      while (end < text.size() && !delimiter(text[end])) ++end;
    const std::string_view token = text.substr(pos, end - pos);
    if (token == "/" || token == ">") return std::nullopt;
    if (marked >= 0) {
      if (number == marked + 2) return std::nullopt;
    } else if (number >= 1 && token != "=" && matches(token)) {
      marked = number;
    }
    pos = end;
  }
}

// A start tag of up to nine random pieces, closed as an empty element or by an end tag.
std::string RandomTag(std::mt19937& random, const std::vector<std::string>& pieces) {
  std::string tag = "<A";
  const int count = static_cast<int>(random() % 10);
  for (int k = 0; k < count; ++k) tag += pieces[random() % pieces.size()];
  tag += random() % 2 ? " />" : "></A>";
  return tag;
}

// Random start tags of odd tokens, read and then edited attribute by attribute: after every
// step each name reads as the text says.
TEST(XmlDocAttributes, ReadsAndEditsAgreeWithTheText) {
  const std::vector<std::string> pieces = {
      " ",  "x", "y", "xy", "=",       "\"1\"",         "'2'", "\"\"", "/",         "?",  "!",
      "\\", "<", "[", "x[", "\"a>b\"", "\"&amp;&lt;\"", "\t",  "\r\n", "'x=\"3\"'", "\"", "z"};
  const std::vector<std::string> names = {
      "x", "y", "xy", "z", "x y", "x=", "x/", "x[", "[", "<", "?", "\"1\""};
  const std::vector<std::string> settable = {"x", "y", "xy", "z", "w"};
  const std::vector<std::string> values = {"", "7", "a&b", "<\"q\">", "it's", "\xBF\xD5"};
  const auto expected = [](std::string_view text, const std::string& name) {
    const auto raw = LookUpInText(text, name);
    return raw && !raw->empty() ? CXmlDoc::UnescapeAttribute(*raw) : std::string("(none)");
  };
  std::mt19937 random(2024);
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string tag = RandomTag(random, pieces);
    CXmlDoc doc;
    if (!doc.SetDocText(tag) || !doc.FindElement("A")) continue;
    ++parsed;
    for (int step = 0; step < 6; ++step) {
      for (const std::string& name : names)
        ASSERT_EQ(doc.GetAttributeString(name, "(none)"), expected(doc.GetDocText(), name))
            << testing::PrintToString(doc.GetDocText()) << " " << name;
      const std::string before = doc.GetDocText();
      if (!doc.SetAttribute(settable[random() % settable.size()], values[random() % values.size()])) {
        EXPECT_EQ(doc.GetDocText(), before);
      }
      ASSERT_TRUE(doc.IsIndexConsistent()) << testing::PrintToString(doc.GetDocText());
    }
  }
  EXPECT_GT(parsed, 1000);
}

// Several names looked up in one walk of a tag answer as each looked up alone, asked for in
// any order, NUL bytes in the text included.
TEST(XmlDocAttributes, OneWalkLookupAgreesWithTheText) {
  const std::vector<std::string> pieces = {" ",   "x",     "y",       "xy", "=",    "\"1\"", "'2'",
                                           "/",   "x[",    "\"a>b\"", "\t", "\"",   "z",     std::string(1, '\0'),
                                           std::string("x\0", 2), std::string("\"\0\"", 3), std::string("'\0x'", 4)};
  std::vector<std::string_view> names = {"x", "y", "xy", "z", "x y", "x=", "x[", "[", "\"1\""};
  std::mt19937 random(77);
  int parsed = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::string tag = RandomTag(random, pieces);
    CXmlDoc doc;
    if (!doc.SetDocText(tag) || !doc.FindElement("A")) continue;
    ++parsed;
    std::shuffle(names.begin(), names.end(), random);
    std::string_view raw[16];
    const std::uint32_t found = doc.FindRawValues(names.data(), names.size(), raw);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto expected = LookUpInText(tag, names[i]);
      ASSERT_EQ((found >> i & 1u) != 0, expected.has_value()) << testing::PrintToString(tag) << " " << names[i];
      if (expected) {
        EXPECT_EQ(raw[i], *expected) << testing::PrintToString(tag) << " " << names[i];
      }
    }
  }
  EXPECT_GT(parsed, 1000);
}

// Tags written mostly as our files write them, name="value" in the order the names are asked
// for, with the ways another writer could differ: other white space, single quotes, a name
// missing, doubled or moved, an extra name, values holding quotes, '>' or NUL bytes, the tag
// at the very end of the text or far from it. Asked for as one list, the names answer as each
// looked up alone, for lists with names that are prefixes of others or not one token.
TEST(XmlDocAttributes, ListInWrittenOrderAgreesWithTheText) {
  const std::vector<std::vector<std::string_view>> lists = {
      {"Time", "Visible", "Left", "Top", "Animate", "HoriStretch", "VertStretch"},
      {"x", "x[", "xy", "y"},
      {"a", "a", "b"},
      {"Name", "x y", "z"},
      {"\"q", "r"},
      {"AVeryLongAttributeName", "b"}};
  const std::vector<std::string> values = {"",      "0",   "107",  "-3",       "a>b", "it's",
                                           "&amp;", "\t1", "x/y",  std::string("\0z", 2),
                                           "C:/folder/with a longer/name/picture0.jpg"};
  const std::vector<std::string> separators = {" ", " ", " ", " ", "  ", "\t", "\r\n", ""};
  const std::vector<std::string> equals = {"=", "=", "=", "=", " =", "= ", "", "y="};
  std::mt19937 random(4711);
  int parsed = 0;
  int inOrder = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::vector<std::string_view>& names = lists[random() % lists.size()];
    std::vector<std::string> written(names.begin(), names.end());
    if (random() % 8 == 0) written.erase(written.begin() + static_cast<long>(random() % written.size()));
    if (random() % 8 == 0) written.insert(written.begin() + static_cast<long>(random() % (written.size() + 1)), "w");
    if (random() % 10 == 0 && written.size() > 1) std::swap(written[0], written[random() % written.size()]);
    if (random() % 10 == 0) written.push_back(written.front());
    bool plain = true;
    std::string tag = "<A";
    for (const std::string& name : written) {
      const std::string& sep = random() % 4 ? separators[0] : separators[random() % separators.size()];
      const std::string& eq = random() % 4 ? equals[0] : equals[random() % equals.size()];
      const char quote = random() % 12 ? '"' : '\'';
      std::string value = values[random() % values.size()];
      if (random() % 16 == 0) value += quote == '"' ? '\'' : '"';
      plain = plain && sep == " " && eq == "=" && quote == '"';
      tag += sep + name + eq + quote + value + quote;
    }
    const bool atEnd = random() % 2 != 0;
    const std::string text = atEnd ? tag + "/>" : tag + ">" + std::string(random() % 40, ' ') + "</A>";
    CXmlDoc doc;
    if (!doc.SetDocText(text) || !doc.FindElement("A")) continue;
    ++parsed;
    inOrder += plain && written.size() == names.size() &&
               std::equal(written.begin(), written.end(), names.begin());
    std::string_view raw[8];
    const std::uint32_t found = doc.FindRawValues(names.data(), names.size(), raw);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto expected = LookUpInText(text, names[i]);
      ASSERT_EQ((found >> i & 1u) != 0, expected.has_value()) << testing::PrintToString(text) << " " << names[i];
      if (expected) {
        ASSERT_EQ(raw[i], *expected) << testing::PrintToString(text) << " " << names[i];
      }
    }
  }
  EXPECT_GT(parsed, 15000);
  EXPECT_GT(inOrder, 2000);
}

// A list made once at compile time reads a tag as the same names asked for one by one.
TEST(XmlDocAttributes, ConstantListReadsAsTheNamesDo) {
  static constexpr CXmlDoc::NameList kList({"Time", "Left", "Left[", "Top"});
  static_assert(kList.entries[1].decides == 0b0110 && kList.entries[2].decides == 0b0100);
  const std::vector<std::string> tags = {
      R"(<Frame0 Time="10" Left="-3" Top="7"/>)", R"(<Frame0 Time='10' Left="-3"  Top="7"/>)",
      R"(<Frame0 Top="7" Time="10"/>)", R"(<Frame0 Left Time="1" Left="2"/>)", R"(<Frame0/>)"};
  for (const std::string& tag : tags) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDocText(tag));
    ASSERT_TRUE(doc.FindElement("Frame0"));
    std::string_view raw[4];
    const std::uint32_t found = doc.FindRawValues(kList, raw);
    for (std::size_t i = 0; i < 4; ++i) {
      const auto expected = LookUpInText(tag, kList.entries[i].name);
      ASSERT_EQ((found >> i & 1u) != 0, expected.has_value()) << tag << " " << i;
      if (expected) {
        EXPECT_EQ(raw[i], *expected) << tag << " " << i;
      }
    }
  }
}

TEST(XmlDocAttributes, EscapingRoundTrips) {
  const std::vector<std::string> values = {
      "", "plain", "a\"b&c", "<tag attr='v'>", "&amp; stays literal", "&#65;", "\xBF\xD5\xB3\xA1", "&&;&",
  };
  for (const std::string& v : values) {
    CXmlDoc doc;
    doc.SetDocText(kDecl);
    ASSERT_TRUE(doc.AddElement("A"));
    ASSERT_TRUE(doc.SetAttribute("v", v));
    EXPECT_EQ(doc.GetAttribute("v"), v);
    CXmlDoc again;
    ASSERT_TRUE(again.SetDocText(doc.GetDocText()));
    ASSERT_TRUE(again.FindElement("A"));
    EXPECT_EQ(again.GetAttribute("v"), v);
  }
  EXPECT_EQ(CXmlDoc::EscapeAttribute("a\"b&c<>'"), "a&quot;b&amp;c&lt;&gt;&apos;");
  EXPECT_EQ(CXmlDoc::EscapeAttribute("&amp;"), "&amp;amp;");
  EXPECT_EQ(CXmlDoc::UnescapeAttribute("&lt;&amp;&gt;&apos;&quot;"), "<&>'\"");
  EXPECT_EQ(CXmlDoc::UnescapeAttribute("&amp;lt;"), "&lt;");
  EXPECT_EQ(CXmlDoc::UnescapeAttribute("&#65;&foo;&lt&"), "&#65;&foo;&lt&");
}

TEST(XmlDocAttributes, QuotedGreaterThanEndsTheTag) {
  CXmlDoc doc;
  // The start tag ends at the quoted '>': the rest of it is text, and A is not empty.
  ASSERT_TRUE(doc.SetDocText("<R><A v=\"x>y\" w=\"<B/>\"></A></R>"));
  ASSERT_TRUE(doc.FindElement("R"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement("A"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement("B"));
  ASSERT_TRUE(doc.LeaveElement());
  EXPECT_EQ(doc.GetAttribute("v"), "x>y");
  EXPECT_EQ(doc.GetAttribute("w"), "<B/>");
  // Writing a value that runs past the end of its tag would overwrite indexed text (here B).
  const std::string before = doc.GetDocText();
  EXPECT_FALSE(doc.SetAttribute("v", "z"));
  EXPECT_FALSE(doc.SetAttribute("w", "z"));
  EXPECT_EQ(doc.GetDocText(), before);
}

TEST(XmlDocAttributes, TypedSettersAndGetters) {
  struct Write {
    bool (*set)(CXmlDoc&);
    const char* text;
  } writes[] = {
      {[](CXmlDoc& d) { return d.SetAttributeInt("v", -5); }, "-5"},
      {[](CXmlDoc& d) { return d.SetAttributeInt("v", INT32_MIN); }, "-2147483648"},
      {[](CXmlDoc& d) { return d.SetAttributeUnsigned("v", 4294967295u); }, "4294967295"},
      {[](CXmlDoc& d) { return d.SetAttributeBool("v", true); }, "true"},
      {[](CXmlDoc& d) { return d.SetAttributeBool("v", false); }, "false"},
      {[](CXmlDoc& d) { return d.SetAttributeColor("v", 0x00FF8000u); }, "#0080FF"},
      {[](CXmlDoc& d) { return d.SetAttributeColor("v", 0x000000FFu); }, "#FF0000"},
      {[](CXmlDoc& d) { return d.SetAttributeColor("v", 0xFF123456u); }, "#563412"},
  };
  for (const Write& w : writes) {
    CXmlDoc doc;
    EXPECT_FALSE(w.set(doc)) << w.text;  // no current element
    ASSERT_TRUE(doc.AddElement("A"));
    ASSERT_TRUE(w.set(doc)) << w.text;
    EXPECT_EQ(doc.GetAttribute("v"), w.text);
  }

  struct Read {
    const char* tag;  // attribute v of element A
    std::int32_t asInt;
    int asBool;  // 1 true, 0 false, -1 the default
    const char* asString;
  } reads[] = {
      {"<A v=\"12px\"/>", 12, -1, "12px"},
      {"<A v=\"abc\"/>", 0, -1, "abc"},
      {"<A v=\"\"/>", 77, -1, "dflt"},
      {"<A/>", 77, -1, "dflt"},
      {"<A v=\" \t-7\"/>", -7, -1, " \t-7"},
      {"<A v=\"+3\"/>", 3, -1, "+3"},
      {"<A v=\"4294967295\"/>", -1, -1, "4294967295"},
      {"<A v=\"true\"/>", 0, 1, "true"},
      {"<A v=\"false\"/>", 0, 0, "false"},
      {"<A v=\"TRUE\"/>", 0, -1, "TRUE"},
      {"<A v=\"1\"/>", 1, -1, "1"},
      {"<A v=\"&amp;\"/>", 0, -1, "&"},
  };
  for (const Read& r : reads) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDocText(r.tag));
    ASSERT_TRUE(doc.FindElement("A"));
    EXPECT_EQ(doc.GetAttributeInt("v", 77), r.asInt) << r.tag;
    EXPECT_EQ(doc.GetAttributeLong("v", 77), r.asInt) << r.tag;
    for (bool def : {false, true}) {
      EXPECT_EQ(doc.GetAttributeBool("v", def), r.asBool < 0 ? def : r.asBool == 1) << r.tag;
    }
    EXPECT_EQ(doc.GetAttributeString("v", "dflt"), r.asString) << r.tag;
  }
}

TEST(XmlDocReading, FailureTexts) {
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "Element tag not found"},
      {kDecl, "Element tag not found"},
      {"just text", "Element tag not found"},
      {"</A>", "Element tag not found"},
      {"<A>text", "Element tag not found"},
      {"<\"A\">", "Tag starts with quote"},
      {"<", "Abrupt end within tag"},
      {"< \r\n", "Abrupt end within tag"},
      {"<?xml version=\"1.0\"", "Invalid node"},
      {"<!-- no end", "Invalid node"},
      {"<![CDATA[ no end", "Invalid node"},
      {"<!DOCTYPE x [ <!ELEMENT a> ", "Invalid node"},
      {"<!", "Invalid node"},
      {"<A x=\"1\"", "End of tag not found"},
      {"<A></B>", "End tag does not correspond to A"},
      {"<A><B></A>", "End tag does not correspond to B"},
      {"<A></A", "End tag not completed for element A"},
      {"<A></", "End tag not completed for element A"},
      // "Expecting end tag of element %s" cannot be produced: an end tag is only read after
      // a '<' already found to be followed by '/'.
  };
  for (const Case& c : cases) {
    CXmlDoc doc;
    EXPECT_FALSE(doc.SetDocText(c.text)) << c.text;
    EXPECT_EQ(doc.GetLastError(), c.error) << c.text;
    EXPECT_EQ(doc.GetDocText(), c.text);
    EXPECT_FALSE(doc.FindElement("A"));
    EXPECT_EQ(doc.GetCursor().currentIndex, 0);
    EXPECT_TRUE(doc.IsIndexConsistent());
    // After a failure the document is ready for writing at the end of the text.
    ASSERT_TRUE(doc.AddElement("W")) << c.text;
    EXPECT_EQ(doc.GetDocText(), c.text + "<W/>\r\n");
  }
}

TEST(XmlDocReading, SkipsSpecialNodesAndStrayContent) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.SetDocText(kDecl +
                             "\r\n<!-- a <comment> -->"
                             "<!DOCTYPE Scene [ <!ELEMENT Scene ANY> <!ATTLIST Scene a CDATA \"]>\"> ]>"
                             "<Scene>text<![CDATA[<A/>]]><?pi ?>"
                             "<A n=\"1\"/> more text <B><A n=\"inner\"/></B><A n=\"2\"></A>"
                             "</Scene >\r\n<Other/><Scene/> trailing < junk"));
  ASSERT_TRUE(doc.FindElement("Scene"));
  EXPECT_FALSE(doc.FindElement("Scene"));  // only the first top-level element is indexed
  EXPECT_FALSE(doc.FindElement("Other"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement("A"));
  EXPECT_EQ(doc.GetAttribute("n"), "1");
  ASSERT_TRUE(doc.FindElement("A"));  // inner A is not a child of Scene
  EXPECT_EQ(doc.GetAttribute("n"), "2");
  // Children are found in file order only: B lies before the current element.
  EXPECT_FALSE(doc.FindElement("B"));
  EXPECT_EQ(doc.GetAttribute("n"), "2");
  doc.ResetCursor();
  EXPECT_EQ(doc.GetCursor().parentIndex, 0);
  ASSERT_TRUE(doc.FindElement("Scene"));
  EXPECT_TRUE(doc.IsIndexConsistent());
}

TEST(XmlDocReading, EndTagNameRules) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"<A></A>", true},   {"<A></ A >", true}, {"<A></A junk=\"x>\">", true}, {"<AB></A>", false},
      {"<A></AB>", false}, {"<A></a>", false},  {"<A[x></A>", true},  // a name goes on with '[' after a
                                                                      // matching token
  };
  for (const Case& c : cases) {
    CXmlDoc doc;
    EXPECT_EQ(doc.SetDocText(c.text), c.ok) << c.text;
  }
}

TEST(XmlDocCursor, Preconditions) {
  CXmlDoc doc;
  const std::string text = "<R a=\"1\"><C/><D/></R>";
  ASSERT_TRUE(doc.SetDocText(text));
  // Nothing current: no entering, no attributes, no leaving the top level.
  EXPECT_FALSE(doc.EnterElement());
  EXPECT_FALSE(doc.LeaveElement());
  EXPECT_EQ(doc.GetAttribute("a"), "");
  EXPECT_FALSE(doc.SetAttribute("a", "2"));
  EXPECT_FALSE(doc.FindElement("C"));  // not at the top level
  EXPECT_EQ(doc.GetCursor().parentIndex, 0);
  EXPECT_EQ(doc.GetCursor().currentIndex, 0);
  EXPECT_EQ(doc.GetDocText(), text);

  ASSERT_TRUE(doc.FindElement("R"));
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_EQ(doc.GetCursor().currentIndex, 0);
  ASSERT_TRUE(doc.FindElement("D"));
  const CXmlDoc::Cursor atD = doc.GetCursor();
  EXPECT_FALSE(doc.FindElement("C"));  // C is before D
  EXPECT_EQ(doc.GetCursor().currentIndex, atD.currentIndex);
  ASSERT_TRUE(doc.LeaveElement());
  EXPECT_EQ(doc.GetTagName(), "R");
  EXPECT_EQ(doc.GetCursor().childIndex, atD.currentIndex);
  ASSERT_TRUE(doc.EnterElement());  // back at D
  EXPECT_EQ(doc.GetTagName(), "D");
  EXPECT_EQ(doc.GetCursor().childIndex, 0);
  ASSERT_TRUE(doc.EnterElement());  // D has no children: nothing current
  EXPECT_EQ(doc.GetCursor().currentIndex, 0);
  EXPECT_FALSE(doc.FindElement("C"));
}

TEST(XmlDocCursor, CountsTheCurrentElementsOwnChildren) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.SetDocText("<A><B><C/><C/></B><B/><!-- x --><D>text<E/></D></A>"));
  EXPECT_EQ(doc.CountChildren(), 0);  // no current element
  ASSERT_TRUE(doc.FindElement("A"));
  EXPECT_EQ(doc.CountChildren(), 3);
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement("B"));
  EXPECT_EQ(doc.CountChildren(), 2);
  ASSERT_TRUE(doc.FindElement("B"));
  EXPECT_EQ(doc.CountChildren(), 0);
  ASSERT_TRUE(doc.FindElement("D"));
  EXPECT_EQ(doc.CountChildren(), 1);
}

// Tag names are found as the tokenizer reads them, whatever follows the name.
TEST(XmlDocCursor, FindsTagNamesAsTheyAreRead) {
  CXmlDoc doc;
  using namespace std::string_literals;
  ASSERT_TRUE(doc.SetDocText("<R><Frame1/><Frame10/><Frame1\tx=\"1\"/>< Frame2/><Frame3></Frame3><Frame4\0/></R>"s));
  ASSERT_TRUE(doc.FindElement("R"));
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_TRUE(doc.FindElementNumbered("Frame", 1));
  EXPECT_EQ(doc.GetCursor().currentIndex, 2);
  EXPECT_TRUE(doc.FindElementNumbered("Frame", 1));  // the one with an attribute, past Frame10
  EXPECT_EQ(doc.GetCursor().currentIndex, 4);
  EXPECT_TRUE(doc.FindElement("Frame2"));  // white space before the name
  EXPECT_TRUE(doc.FindElement("Frame3"));
  EXPECT_FALSE(doc.FindElement("Frame4"));  // a NUL is part of the name
  doc.ResetCursor();
  ASSERT_TRUE(doc.FindElement("R"));
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_FALSE(doc.FindElement("Frame"));
  EXPECT_FALSE(doc.FindElement("Frame1/"));
}

TEST(XmlDocFiles, LoadAndSaveErrors) {
  test::TempDir dir;
  CXmlDoc doc;
  EXPECT_FALSE(doc.LoadFromFile(dir.File("missing.xml")));
  EXPECT_FALSE(doc.SaveToFile(dir.File("no/such/folder/out.xml")));
  const std::string bytes = "<A v=\"\xBF\xD5\"/>\n\n";  // bytes kept exactly, no line-end change
  ASSERT_TRUE(doc.LoadFromFile(dir.Write("in.xml", bytes)));
  ASSERT_TRUE(doc.SaveToFile(dir.File("out.xml")));
  EXPECT_EQ(test::ReadFileBytes(dir.File("out.xml")), bytes);
  EXPECT_FALSE(doc.LoadFromFile(dir.Write("bad.xml", "<A>")));
  EXPECT_EQ(doc.GetDocText(), "<A>");
}

TEST(XmlDocLimits, RefusesTextsBeyondTheSizeCeiling) {
  CXmlDoc doc(40);
  EXPECT_FALSE(doc.SetDocText("<A>" + std::string(40, ' ') + "</A>"));
  EXPECT_EQ(doc.GetLastError(), "Document too large");
  ASSERT_FALSE(doc.SetDocText("<A"));
  ASSERT_TRUE(doc.SetDocText("<A/>"));
  ASSERT_TRUE(doc.FindElement("A"));
  ASSERT_TRUE(doc.SetAttribute("v", std::string(30, 'x')));
  const std::string before = doc.GetDocText();
  EXPECT_FALSE(doc.SetAttribute("v", std::string(40, 'x')));
  EXPECT_FALSE(doc.SetAttribute("w", "yy"));
  EXPECT_TRUE(doc.EnterElement());
  EXPECT_FALSE(doc.AddElement("B"));
  EXPECT_EQ(doc.GetDocText(), before);
  EXPECT_TRUE(doc.IsIndexConsistent());

  test::TempDir dir;
  EXPECT_FALSE(doc.LoadFromFile(dir.Write("big.xml", "<A>" + std::string(100, ' ') + "</A>")));
  EXPECT_EQ(doc.GetLastError(), "Document too large");
}

TEST(XmlDocLimits, MillionDeepNestingParsesWithoutRecursion) {
  constexpr int kDepth = 1000000;
  std::string open;
  std::string close;
  open.reserve(3 * kDepth);
  close.reserve(4 * kDepth);
  for (int i = 0; i < kDepth; ++i) {
    open += "<a>";
    close += "</a>";
  }
  CXmlDoc doc;
  ASSERT_TRUE(doc.SetDocText(open + close));
  EXPECT_TRUE(doc.IsIndexConsistent());
  ASSERT_TRUE(doc.FindElement("a"));
  int depth = 1;
  while (doc.EnterElement() && doc.FindElement("a")) ++depth;
  EXPECT_EQ(depth, kDepth);
  // An edit at the bottom moves every ancestor's end tag.
  ASSERT_TRUE(doc.AddElement("b"));
  ASSERT_TRUE(doc.SetAttribute("x", "1"));
  EXPECT_TRUE(doc.IsIndexConsistent());

  EXPECT_FALSE(doc.SetDocText(open));
  EXPECT_EQ(doc.GetLastError(), "Element tag not found");
  EXPECT_FALSE(doc.SetDocText(open + close.substr(4) + "</b>"));
  EXPECT_EQ(doc.GetLastError(), "End tag does not correspond to a");
}

// Edits in the middle of a document keep every later position exact.
TEST(XmlDocEditing, PositionsStayExactAfterMiddleEdits) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.SetDocText("<R><A><A1/><A2 k=\"v\"></A2></A><B><B1/></B><C/></R>"));
  ASSERT_TRUE(doc.FindElement("R"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement("A"));
  ASSERT_TRUE(doc.SetAttribute("grow", "1234567890"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement("A1"));
  ASSERT_TRUE(doc.AddElement("A1b"));
  ASSERT_TRUE(doc.FindElement("A2"));
  ASSERT_TRUE(doc.SetAttribute("k", ""));  // shrink
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.AddElement("A2a"));
  ASSERT_TRUE(doc.LeaveElement());
  ASSERT_TRUE(doc.LeaveElement());
  ASSERT_TRUE(doc.FindElement("C"));
  ASSERT_TRUE(doc.SetAttribute("c", "3"));
  EXPECT_TRUE(doc.IsIndexConsistent());
  EXPECT_EQ(doc.GetDocText(),
            "<R><A grow=\"1234567890\"><A1/><A1b/>\r\n<A2 k=\"\"><A2a/>\r\n</A2></A><B><B1/></B>"
            "<C c=\"3\"/></R>");
  ASSERT_TRUE(doc.LeaveElement());
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_EQ(doc.GetTagName(), "C");
}

}  // namespace
}  // namespace pelio
