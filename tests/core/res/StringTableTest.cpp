// The build's check of the string tables: every key in both languages, with the same
// arguments, and nothing in one language only.
#include <gtest/gtest.h>

#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::TempDir;

// Exit status and captured text of one run of the embedding tool.
struct Embedded {
  int status;
  std::string output;
};

// Strings.h in the test's folder is the output file. The args go into the command line as they
// stand, so callers quote each path themselves.
Embedded Embed(const TempDir& dir, const std::string& args) {
  auto r = test::RunCommand(test::Quote(PELIO_EMBED_PATH) + " strings " + test::Quote(dir.File("Strings.h")) +
                            " " + args);
  return {r.status, r.output};
}

TEST(StringTable, EveryKeyNeedsBothTexts) {
  struct Case {
    const char* chinese;
    const char* english;  // null: no English table at all
    const char* complaint;
  };
  // Each row breaks one rule. The two argument rows differ in kind: one text lacks the %d, the
  // other has the same count but %d where %s stands.
  const Case cases[] = {
      {"A\t甲\n", nullptr, "needs its English twin"},
      {"A\t甲\nB\t乙\n", "A\tA\n", "no English text for B"},
      {"A\t甲\n", "A\tA\nC\tC\n", "C has no Chinese text"},
      {"A\t第%s行%d\n", "A\tline %s\n", "other % arguments"},
      {"A\t%s的%s\n", "A\t%d of %s\n", "other % arguments"},
      {"A\t甲\n", "A\t\n", "is empty"},
  };
  {
    TempDir dir;
    const std::string table = dir.Write("t.tsv", "A\t甲\n");
    dir.Write("en/t.tsv", "A\tA\n");
    // This table is never named on the command line; the tool has to find it in the en folder by
    // itself.
    dir.Write("en/alone.tsv", "B\tB\n");
    const Embedded r = Embed(dir, test::Quote(table));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("alone.tsv: an English table without its Chinese one"), std::string::npos)
        << r.output;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chinese);
    // A new folder for each row keeps an English table of an earlier row from serving as the twin.
    TempDir dir;
    const std::string table = dir.Write("t.tsv", c.chinese);
    if (c.english) dir.Write("en/t.tsv", c.english);
    const Embedded r = Embed(dir, test::Quote(table));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(c.complaint), std::string::npos) << r.output;
  }
}

TEST(StringTable, BothLanguagesAndTheFixedTextsAreCompiledIn) {
  TempDir dir;
  // The doubled backslash puts a backslash and an n into the table, which come out as the single
  // byte \012. In Z the percent sign is plain text and must not count as an argument.
  const std::string table = dir.Write("t.tsv", "# comment\nA\t第 %s 行\\n\nZ\t按100%显示\n");
  dir.Write("en/t.tsv", "A\tline %s\\n\nZ\tat 100%\n");
  const std::string fixed = dir.Write("fixed/f.tsv", "F\t背景\n");
  const Embedded r = Embed(dir, "--fixed " + test::Quote(fixed) + " " + test::Quote(table));
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string header = test::ReadFileBytes(dir.File("Strings.h"));
  EXPECT_NE(
      header.find("inline constexpr Text A{\"\\347\\254\\254 %s \\350\\241\\214\\012\", \"line %s\\012\"};"),
      std::string::npos)
      << header;
  // A fixed text needs no English twin and becomes a single string_view instead of a Text pair.
  // Its characters are written as octal UTF-8 bytes.
  EXPECT_NE(header.find("inline constexpr std::string_view F = \"\\350\\203\\214\\346\\231\\257\";"),
            std::string::npos)
      << header;
  // A key of a fixed table may not come back as a translated one.
  dir.Write("u.tsv", "F\t甲\n");
  // With the twin present, a missing English table cannot be the reason for the failure.
  dir.Write("en/u.tsv", "F\tF\n");
  EXPECT_EQ(Embed(dir, "--fixed " + test::Quote(fixed) + " " + test::Quote(dir.File("u.tsv"))).status, 1);
}

}  // namespace
}  // namespace pelio
