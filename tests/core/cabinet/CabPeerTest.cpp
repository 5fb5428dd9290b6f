// Every kind of tree a package can hold, checked by the extractors users have.
#include <gtest/gtest.h>

#include "CabTestSupport.h"
#include "CabTestTree.h"

namespace pelio::test {
namespace {

// A tree to pack: paths with "\" between folders, mapped to contents. The name ends up in the
// test's name.
struct Fixture {
  const char* name;
  std::map<std::string, std::string> files;
};

// File i holds 37 * i + 5 bytes, from 5 up to 11068, spread over seven folders. Together they make
// 1660950 bytes, about 51 blocks, so many files begin in one block and end in another.
std::map<std::string, std::string> ManySmallFiles() {
  std::map<std::string, std::string> m;
  for (int i = 0; i < 300; ++i)
    m["d" + std::to_string(i % 7) + "\\f" + std::to_string(i) + ".txt"] = TextBytes(37 * i + 5, i);
  return m;
}

std::vector<Fixture> Fixtures() {
  return {
      {"SingleSmallFile", {{"Config.pvs", "<scene/>\r\n"}}},
      {"SubfoldersAndEmptyFiles",
       {{"Config.pvs", TextBytes(5000, 1)},
        {"empty.dat", ""},
        {"media\\E000001.jpg", RandomBytes(20000, 2)},
        {"media\\sub\\E000002.gif", RandomBytes(3000, 3) + std::string(9000, '\0')},
        {"media\\sub\\zero", ""},
        {"z.txt", "last"}}},
      {"SeveralBlocks", {{"big.txt", TextBytes(200000, 4)}, {"small.txt", "x"}}},
      {"Incompressible", {{"noise.bin", RandomBytes(150000, 5)}}},
      {"HighlyCompressible", {{"zeros.bin", std::string(300000, '\0')}, {"a.txt", std::string(70000, 'a')}}},
      {"ExactBlockMultiple", {{"two-blocks.bin", RandomBytes(32768, 6) + TextBytes(32768, 6)}}},
      {"OnlyZeroLengthFiles", {{"a", ""}, {"sub\\b", ""}}},
      {"ChineseNames",
       {{"场景\\图片一.jpg", RandomBytes(1000, 7)}, {"说明.txt", "你好"}, {"Config.pvs", "<scene/>"}}},
      {"ManySmallFiles", ManySmallFiles()},
  };
}

class CabPeers : public testing::TestWithParam<Fixture> {};

// The expected files are read back from disk, not taken from the fixture, so the extractors are
// compared with what the writer really saw. ASSERT_TRUE stops before they run on a cabinet that
// was not written.
TEST_P(CabPeers, ExtractorsAcceptTheCabinetAndGetTheSameFiles) {
  TempDir dir;
  std::string src = dir.File("src"), cab = dir.File("out.cab");
  WriteTree(src, GetParam().files);
  ASSERT_TRUE(PackFolder(cab, src).ok);
  ExpectPeersAccept(cab, ReadTree(src));
}

INSTANTIATE_TEST_SUITE_P(Trees, CabPeers, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<Fixture>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace pelio::test
