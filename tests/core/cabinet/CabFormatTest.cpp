#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "cabinet/CabFormat.h"
#include "cabinet/MszipEncoder.h"

namespace pelio::cab {
namespace {

TEST(CabChecksum, MatchesTheKnownValueOfAHelloWorldBlock) {
  const std::string data = "Hello, world!\n";
  EXPECT_EQ(DataBlockChecksum(data.data(), 14, 14), 0x7F2E1A4Cu);
}

TEST(CabChecksum, FoldsTrailingBytesFirstHighest) {
  const unsigned char three[] = {0x11, 0x22, 0x33};
  EXPECT_EQ(Checksum(three, 3, 0), 0x00112233u);
  const unsigned char five[] = {0x01, 0x02, 0x03, 0x04, 0xAA};
  EXPECT_EQ(Checksum(five, 5, 0xFFFFFFFFu), 0xFFFFFFFFu ^ 0x04030201u ^ 0xAAu);
}

struct DosCase {
  int year, mon, mday, hour, min, sec;
  std::uint16_t date, time;
};

class DosDateTimeTest : public testing::TestWithParam<DosCase> {};

TEST_P(DosDateTimeTest, Converts) {
  const auto& c = GetParam();
  std::tm t{};
  t.tm_year = c.year - 1900;
  t.tm_mon = c.mon - 1;
  t.tm_mday = c.mday;
  t.tm_hour = c.hour;
  t.tm_min = c.min;
  t.tm_sec = c.sec;
  auto d = ToDosDateTime(t);
  EXPECT_EQ(d.date, c.date);
  EXPECT_EQ(d.time, c.time);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DosDateTimeTest,
    testing::Values(DosCase{2024, 5, 17, 13, 45, 31, ((2024 - 1980) << 9) | (5 << 5) | 17,
                            (13 << 11) | (45 << 5) | 15},
                    DosCase{1980, 1, 1, 0, 0, 0, 0x0021, 0},
                    // Before 1980 the earliest date the format has, never a wrapped year.
                    DosCase{1975, 6, 30, 12, 0, 0, 0x0021, 0}, DosCase{1969, 12, 31, 23, 59, 59, 0x0021, 0},
                    DosCase{2108, 1, 1, 0, 0, 0, (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}));

std::string Inflate(const std::vector<unsigned char>& block, const std::vector<unsigned char>& history) {
  z_stream s{};
  EXPECT_EQ(inflateInit2(&s, -15), Z_OK);
  if (!history.empty()) inflateSetDictionary(&s, history.data(), static_cast<uInt>(history.size()));
  std::string out(kBlockSize + 16, '\0');
  s.next_in = const_cast<unsigned char*>(block.data() + 2);
  s.avail_in = static_cast<uInt>(block.size() - 2);
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(s.avail_in, 0u);
  out.resize(s.total_out);
  inflateEnd(&s);
  return out;
}

TEST(MszipEncoder, IncompressibleDataFitsTheBlockLimitAsAStoredBlock) {
  std::mt19937 rng(7);
  std::vector<unsigned char> data(kBlockSize);
  for (auto& b : data) b = static_cast<unsigned char>(rng());
  CMszipEncoder enc(9);
  ASSERT_TRUE(enc.IsValid());
  std::vector<unsigned char> out;
  ASSERT_TRUE(enc.Encode(nullptr, 0, data.data(), data.size(), out));
  EXPECT_LE(out.size(), kMaxCompressedBlock);
  EXPECT_EQ(out[0], 'C');
  EXPECT_EQ(out[1], 'K');
  EXPECT_EQ(Inflate(out, {}), std::string(data.begin(), data.end()));
}

TEST(MszipEncoder, MatchesReachBackIntoTheHistory) {
  std::mt19937 rng(11);
  std::vector<unsigned char> history(kBlockSize);
  for (auto& b : history) b = static_cast<unsigned char>(rng());
  // The block repeats the history: only references back make it small.
  std::vector<unsigned char> data(history.begin() + 1000, history.end());
  data.insert(data.end(), history.begin(), history.begin() + 1000);
  CMszipEncoder enc(6);
  std::vector<unsigned char> with, without;
  ASSERT_TRUE(enc.Encode(history.data(), history.size(), data.data(), data.size(), with));
  ASSERT_TRUE(enc.Encode(nullptr, 0, data.data(), data.size(), without));
  EXPECT_LT(with.size(), without.size() / 4);
  EXPECT_EQ(Inflate(with, history), std::string(data.begin(), data.end()));
}

// Blocks whose bytes spread flat over all values but that repeat are still compressed:
// the shortcut for noise must not cost the matches.
TEST(MszipEncoder, FlatButRepeatingBlocksAreStillCompressed) {
  std::mt19937 rng(3);
  std::vector<unsigned char> counting(kBlockSize), twice(kBlockSize);
  for (std::size_t i = 0; i < kBlockSize; ++i) counting[i] = static_cast<unsigned char>(i);
  for (std::size_t i = 0; i < kBlockSize / 2; ++i)
    twice[i] = twice[i + kBlockSize / 2] = static_cast<unsigned char>(rng());
  CMszipEncoder enc(6);
  for (const auto* data : {&counting, &twice}) {
    std::vector<unsigned char> out;
    ASSERT_TRUE(enc.Encode(nullptr, 0, data->data(), data->size(), out));
    EXPECT_LT(out.size(), kBlockSize * 6 / 10);
    EXPECT_EQ(Inflate(out, {}), std::string(data->begin(), data->end()));
  }
}

}  // namespace
}  // namespace pelio::cab
