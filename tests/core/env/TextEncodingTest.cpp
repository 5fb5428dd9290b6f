#include <gtest/gtest.h>

#include "env/TextEncoding.h"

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

}  // namespace
}  // namespace pelio
