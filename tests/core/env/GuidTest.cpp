/*
 * Checks 1000 results of MakeGuidText: each replaces the old text with 32 upper-case hex digits,
 * without hyphens, carrying the marks of a version 4 GUID, and none comes twice.
 */
#include <gtest/gtest.h>

#include <set>

#include "env/Guid.h"

namespace pelio {
namespace {

TEST(Guid, IsThirtyTwoUpperHexDigitsOfARandomGuid) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    std::string g = "stale";
    ASSERT_TRUE(MakeGuidText(g));
    ASSERT_EQ(g.size(), 32u);
    for (char c : g) ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << g;
    EXPECT_EQ(g[12], '4') << g;                                          // version
    EXPECT_NE(std::string("89AB").find(g[16]), std::string::npos) << g;  // variant
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace pelio
