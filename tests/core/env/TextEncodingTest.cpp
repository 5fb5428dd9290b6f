#include <gtest/gtest.h>

#include <random>

#include "env/TextEncoding.h"

#ifndef _WIN32
#include <iconv.h>
#endif

namespace pelio {
namespace {

TEST(TextEncoding, RoundTripsGbkAndBeyond) {
  // "空" is GBK BFD5; "€" is outside GB2312 but GB18030 carries it.
  EXPECT_EQ(*Utf8ToGb18030("空"), "\xBF\xD5");
  EXPECT_EQ(*Gb18030ToUtf8("\xBF\xD5"), "空");
  for (std::string s : {"", "plain ascii", "场景 €😀 mixed"}) {
    auto gb = Utf8ToGb18030(s);
    ASSERT_TRUE(gb) << s;
    EXPECT_EQ(*Gb18030ToUtf8(*gb), s);
  }
}

TEST(TextEncoding, RefusesBytesThatDoNotDecode) {
  EXPECT_FALSE(Utf8ToGb18030("\xFF\xFE"));
  EXPECT_FALSE(Gb18030ToUtf8("ab\xBF"));  // truncated two-byte character
  EXPECT_FALSE(Gb18030ToUtf8("\xFF"));
}

#ifndef _WIN32
// The whole text through iconv in one call: what the conversions must agree with.
std::optional<std::string> WholeText(const std::string& in, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - dstLeft);
  return out;
}

// Texts mixing ASCII (digits too, which are trail bytes of four-byte GB18030 characters) with
// pieces of valid and broken characters of both encodings, at every place.
TEST(TextEncoding, AgreesWithConvertingTheWholeText) {
  const std::vector<std::string> pieces = {
      "a",
      "0",
      "9",
      " ",
      "<",
      "\xBF\xD5",
      "\x81\x30\x81\x30",
      "\x84\x31\xA4\x39",
      "\x81",
      "\x30",
      "\xA1\x7F",
      "\x80",
      "\xFF",
      "\xFE\xFE",
      "\xE5\x9C\xBA",
      "\xE2\x82\xAC",
      "\xF0\x9F\x98\x80",
      "\xE5\x9C",
      "\xC2",
      "\xED\xA0\x80",
      "\xC0\xAF",
      "\x90\x30",
      "seventeen bytes..",
  };
  std::mt19937 random(12345);
  int refusedGb = 0;
  int acceptedGb = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 8);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    const auto fromGb = Gb18030ToUtf8(text);
    EXPECT_EQ(fromGb, WholeText(text, "GB18030", "UTF-8")) << testing::PrintToString(text);
    EXPECT_EQ(Utf8ToGb18030(text), WholeText(text, "UTF-8", "GB18030")) << testing::PrintToString(text);
    // Taken over, with room to decode in its own buffer and without.
    for (bool room : {false, true}) {
      std::string owned = text;
      if (room) owned.reserve(text.size() * 2 + 16);
      EXPECT_EQ(DecodeOwnedFileText(std::move(owned)), DecodeFileText(text)) << testing::PrintToString(text);
    }
    (fromGb ? acceptedGb : refusedGb)++;
  }
  // Both outcomes were tried often.
  EXPECT_GT(refusedGb, 1000);
  EXPECT_GT(acceptedGb, 1000);
}
#endif

// Taking the bytes over reads every file as reading a copy does: ASCII alone, byte-order
// marks, UTF-16 told by a NUL next to the first '<', the system code page, bytes that fit
// none.
TEST(TextEncoding, FileTextTakenOverReadsAsACopy) {
  const std::string cases[] = {"",
                               "<a x=\"1\"/>",
                               std::string("<\0a\0", 4),
                               std::string("\0<\0a", 4),
                               std::string("\0\0", 2),
                               std::string("a\0", 2),
                               "\xEF\xBB\xBF<a/>",
                               "\xFF\xFE<\0",
                               "\xFE\xFF\0<",
                               "<a n=\"\xBF\xD5\"/>",
                               "<a n=\"\xFF\"/>"};
  for (const std::string& bytes : cases) {
    std::string owned = bytes;
    EXPECT_EQ(DecodeOwnedFileText(std::move(owned)), DecodeFileText(bytes)) << testing::PrintToString(bytes);
  }
}

// A long file whose few characters beyond ASCII sit at its start, its middle and its end,
// with and without room to grow where it was read: the ASCII between them lands where the
// characters before it pushed it, and a four-byte character that shrinks comes out right.
TEST(TextEncoding, LongFileTextTakenOverReadsAsACopy) {
  const std::string utf8 = "\xE5\x9C\xBA" + std::string(70000, 'a') + "\xE6\x99\xAF\xC2\x80x" + std::string(5000, 'b') +
                           "\xE2\x82\xAC\xF0\x9F\x98\x80" + std::string(3, 'c') + "\xE6\x9C\xAB";
  // And one that is mostly such characters, one ASCII byte after each.
  std::string dense;
  for (int i = 0; i < 30000; ++i) dense += "\xE5\x9C\xBA" + std::string(1, static_cast<char>('a' + i % 26));
  for (const std::string& text : {utf8, dense}) {
    const std::optional<std::string> gb = Utf8ToGb18030(text);
    ASSERT_TRUE(gb);
    for (std::size_t room : {std::size_t{0}, std::size_t{4096}, gb->size()}) {
      std::string owned = *gb;
      owned.reserve(gb->size() + room);
      EXPECT_EQ(DecodeOwnedFileText(std::move(owned)), text) << room;
    }
  }
}

}  // namespace
}  // namespace pelio
