/*
 * Checks the building blocks of a cabinet against fixed numbers and against zlib: the block
 * checksum, the packed DOS date and time, and the MSZIP encoder. In the round-trip tests Encode
 * fills one block, Inflate decodes it with zlib alone, and the result is compared with the input.
 * Both sides must be given the same history, because references in a block may point back into it.
 * Random input comes from std::mt19937 with fixed seeds, whose output the C++ standard prescribes,
 * so a failure repeats with the same bytes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "cabinet/CabFormat.h"
#include "cabinet/MszipEncoder.h"

namespace pelio::cab {
namespace {

// The 14 bytes alone fold to 0x7F201A42. The two sizes, compressed and uncompressed, enter as one
// word 0x000E000E, and the XOR of both is 0x7F2E1A4C. The last two bytes, "!\n", count as 0x210A.
TEST(CabChecksum, MatchesTheKnownValueOfAHelloWorldBlock) {
  const std::string data = "Hello, world!\n";
  EXPECT_EQ(DataBlockChecksum(data.data(), 14, 14), 0x7F2E1A4Cu);
}

// Whole groups of four are read as little-endian words, but the one to three bytes left over go
// the other way round, the first of them highest. With a seed of 0xFFFFFFFF the five bytes give
// 0xFBFCFD54, which shows that the seed is XORed in like any other word.
TEST(CabChecksum, FoldsTrailingBytesFirstHighest) {
  const unsigned char three[] = {0x11, 0x22, 0x33};
  EXPECT_EQ(Checksum(three, 3, 0), 0x00112233u);
  const unsigned char five[] = {0x01, 0x02, 0x03, 0x04, 0xAA};
  EXPECT_EQ(Checksum(five, 5, 0xFFFFFFFFu), 0xFFFFFFFFu ^ 0x04030201u ^ 0xAAu);
}

// Calendar values as people write them, with January as 1, and the two packed words expected for
// them. The date holds years since 1980 from bit 9, the month from bit 5 and the day below; the
// time holds hours from bit 11, minutes from bit 5 and seconds halved.
struct DosCase {
  int year, mon, mday, hour, min, sec;
  std::uint16_t date, time;
};

class DosDateTimeTest : public testing::TestWithParam<DosCase> {};

TEST_P(DosDateTimeTest, Converts) {
  const auto& c = GetParam();
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 2024-05 goes in as 124 and 4.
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

// The first case packs to 0x58B1 and 0x6DAF; its 31 seconds become 15, as the format keeps only
// even seconds. 0x0021 is year 0, month 1, day 1, and the time of a date that is too early drops
// to 0 with it. A date past the seven-bit year ends at 2107-12-31 23:59:58, the last moment that
// fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DosDateTimeTest,
    testing::Values(DosCase{2024, 5, 17, 13, 45, 31, ((2024 - 1980) << 9) | (5 << 5) | 17,
                            (13 << 11) | (45 << 5) | 15},
                    DosCase{1980, 1, 1, 0, 0, 0, 0x0021, 0},
                    // Before 1980 the earliest date the format has, never a wrapped year.
                    DosCase{1975, 6, 30, 12, 0, 0, 0x0021, 0}, DosCase{1969, 12, 31, 23, 59, 59, 0x0021, 0},
                    DosCase{2108, 1, 1, 0, 0, 0, (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}));

// Decodes one block the way an extractor does, without the encoder's help. It skips the two
// signature bytes unchecked, so a test that cares about them must look itself. The checks are
// EXPECT because gtest's ASSERT macros work only in functions that return void.
std::string Inflate(const std::vector<unsigned char>& block, const std::vector<unsigned char>& history) {
  z_stream s{};
  // Negative window bits select raw deflate with no zlib header or trailer, and 15 means the full
  // 32 KiB window that the history needs.
  EXPECT_EQ(inflateInit2(&s, -15), Z_OK);
  if (!history.empty()) inflateSetDictionary(&s, history.data(), static_cast<uInt>(history.size()));
  // The 16 spare bytes let a block that decodes slightly too long still reach its end, so the
  // caller's comparison shows the surplus instead of zlib reporting a full buffer.
  std::string out(kBlockSize + 16, '\0');
  s.next_in = const_cast<unsigned char*>(block.data() + 2);
  s.avail_in = static_cast<uInt>(block.size() - 2);
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
  // Input left over would mean bytes after the final deflate block.
  EXPECT_EQ(s.avail_in, 0u);
  out.resize(s.total_out);
  inflateEnd(&s);
  return out;
}

TEST(MszipEncoder, IncompressibleDataFitsTheBlockLimitAsAStoredBlock) {
  std::mt19937 rng(7);
  std::vector<unsigned char> data(kBlockSize);
  for (auto& b : data) b = static_cast<unsigned char>(rng());
  CMszipEncoder enc(CMszipEncoder::kMaxLevel);
  ASSERT_TRUE(enc.IsValid());
  std::vector<unsigned char> out;
  ASSERT_TRUE(enc.Encode(nullptr, 0, data.data(), data.size(), out));
  EXPECT_LE(out.size(), kMaxCompressedBlock);
  // Inflate steps over the signature without reading it, so it is checked here.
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
  // Turning the data by 1000 bytes puts the source of its first 31768 bytes 31768 back, inside
  // deflate's reach of 32768. The last 1000 bytes have theirs 64536 back, out of reach, so they
  // still cost about their own size, far below the quarter allowed.
  data.insert(data.end(), history.begin(), history.begin() + 1000);
  CMszipEncoder enc(CMszipEncoder::kMaxLevel);
  std::vector<unsigned char> with, without;
  ASSERT_TRUE(enc.Encode(history.data(), history.size(), data.data(), data.size(), with));
  // The same encoder runs again without history. If anything of the first call stayed behind, this
  // block would shrink as well and the comparison would fail.
  ASSERT_TRUE(enc.Encode(nullptr, 0, data.data(), data.size(), without));
  EXPECT_LT(with.size(), without.size() / 4);
  EXPECT_EQ(Inflate(with, history), std::string(data.begin(), data.end()));
}

// Blocks whose bytes spread flat over all values but that repeat are still compressed:
// the shortcut for noise must not cost the matches.
TEST(MszipEncoder, FlatButRepeatingBlocksAreStillCompressed) {
  // "counting" repeats every 256 bytes and holds each value exactly 128 times, the flattest spread
  // there is. "twice" is 16384 random bytes followed by the same again, so only its second half
  // can shrink. That leaves a little over 16384 bytes, hence the limit of 60 percent, 19660.
  std::mt19937 rng(3);
  std::vector<unsigned char> counting(kBlockSize), twice(kBlockSize);
  for (std::size_t i = 0; i < kBlockSize; ++i) counting[i] = static_cast<unsigned char>(i);
  for (std::size_t i = 0; i < kBlockSize / 2; ++i)
    twice[i] = twice[i + kBlockSize / 2] = static_cast<unsigned char>(rng());
  CMszipEncoder enc(CMszipEncoder::kMaxLevel);
  for (const auto* data : {&counting, &twice}) {
    std::vector<unsigned char> out;
    ASSERT_TRUE(enc.Encode(nullptr, 0, data->data(), data->size(), out));
    EXPECT_LT(out.size(), kBlockSize * 6 / 10);
    EXPECT_EQ(Inflate(out, {}), std::string(data->begin(), data->end()));
  }
}

// A folder's stream cut into blocks as the writer cuts it: every block, at every level,
// inflates with zlib alone given the 32 KiB before it, ends on a final deflate block and
// stays within the extractors' limit.
struct StreamCase {
  // Becomes part of the test's name, where gtest accepts only letters, digits and underscores.
  const char* name;
  std::vector<unsigned char> (*make)();
};

// Strings together markup and script text, noise, a copy of noise and long runs, so that one
// stream takes the encoder through very different blocks. The text stops up to 21 bytes past three
// blocks, so the later parts do not start on block borders.
std::vector<unsigned char> MixedStream() {
  std::mt19937 rng(5);
  std::vector<unsigned char> s;
  const std::string words[] = {"<Image ID=\"E", "\" Left=\"", "Sub Timer_OnTimer()\r\n", "End Sub\r\n"};
  while (s.size() < 3 * kBlockSize) {
    const std::string& w = words[rng() % 4];
    s.insert(s.end(), w.begin(), w.end());
    s.push_back(static_cast<unsigned char>('0' + rng() % 10));
  }
  for (std::size_t i = 0; i < 2 * kBlockSize; ++i) s.push_back(static_cast<unsigned char>(rng()));
  // A copy of the noise a block later: only the dictionary makes it small.
  std::vector<unsigned char> copy(s.end() - kBlockSize, s.end());
  // The copy starts exactly 32768 bytes after its source, the longest distance deflate can
  // express.
  s.insert(s.end(), copy.begin(), copy.end());
  s.insert(s.end(), 5000, 'z');
  s.push_back('!');  // a one-byte last block after a full one
  // About 201600 bytes are there by now, so this lengthens the stream with zero bytes to 229377:
  // seven full blocks and a last one of a single byte.
  s.resize(7 * kBlockSize + 1);
  return s;
}
// Three full blocks of noise and a short one of 4000 bytes, so both a full and a partial block are
// tried with data that does not compress.
std::vector<unsigned char> NoiseStream() {
  std::mt19937 rng(8);
  std::vector<unsigned char> s(3 * kBlockSize + 4000);
  for (auto& b : s) b = static_cast<unsigned char>(rng());
  return s;
}

class MszipStream : public testing::TestWithParam<std::tuple<StreamCase, int>> {};

// One encoder and one output vector serve all blocks of a stream, so Encode must replace what the
// vector held rather than append. In the mixed stream the eighth round has at = 229376, n = 1 and
// h = 32768.
TEST_P(MszipStream, EveryBlockInflatesWithZlibGivenTheBytesBeforeIt) {
  const auto& [stream, level] = GetParam();
  const std::vector<unsigned char> data = stream.make();
  CMszipEncoder enc(level);
  ASSERT_TRUE(enc.IsValid());
  std::vector<unsigned char> out;
  for (std::size_t at = 0; at < data.size(); at += kBlockSize) {
    SCOPED_TRACE(at / kBlockSize);
    const std::size_t n = std::min(kBlockSize, data.size() - at);
    // The first block has no history; from the second on it is the full window of 32768 bytes.
    const std::size_t h = std::min<std::size_t>(at, 32768);
    ASSERT_TRUE(enc.Encode(data.data() + at - h, h, data.data() + at, n, out));
    EXPECT_LE(out.size(), kMaxCompressedBlock);
    // Seven bytes are the cost of storing: two for the signature, one for the deflate block header
    // padded to a byte, and four for the length and its complement.
    EXPECT_LE(out.size(), n + 7);  // never larger than the block stored
    const std::vector<unsigned char> history(data.begin() + static_cast<long>(at - h),
                                             data.begin() + static_cast<long>(at));
    EXPECT_EQ(Inflate(out, history),
              std::string(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n)));
  }
}

// testing::Range leaves out its end, so the + 1 is what brings kMaxLevel in.
INSTANTIATE_TEST_SUITE_P(
    Levels, MszipStream,
    testing::Combine(testing::Values(StreamCase{"mixed", MixedStream}, StreamCase{"noise", NoiseStream}),
                     testing::Range(CMszipEncoder::kMinLevel, CMszipEncoder::kMaxLevel + 1)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_level" + std::to_string(std::get<1>(info.param));
    });

// Noise too short for the spread check (level 0 never stores on its own and would
// expand it): deflate runs, does not pay, and the block goes out stored, byte for byte.
TEST(MszipEncoder, ABlockDeflateCannotShrinkIsStoredAtEveryLevel) {
  std::mt19937 rng(21);
  std::vector<unsigned char> data(4000);
  for (auto& b : data) b = static_cast<unsigned char>(rng());
  for (int level = CMszipEncoder::kMinLevel; level <= CMszipEncoder::kMaxLevel; ++level) {
    SCOPED_TRACE(level);
    CMszipEncoder enc(level);
    // Were this true, the block could be stored without deflate having run, and the comparison
    // below would no longer show the fallback.
    ASSERT_FALSE(enc.LooksIncompressible(nullptr, 0, data.data(), data.size()));
    std::vector<unsigned char> out, stored;
    ASSERT_TRUE(enc.Encode(nullptr, 0, data.data(), data.size(), out));
    CMszipEncoder::EncodeStored(data.data(), data.size(), stored);
    EXPECT_EQ(out, stored);
    EXPECT_EQ(out.size(), data.size() + 7);
  }
}

// Construction itself does not report a bad level: IsValid does, and Encode on such an encoder has
// to return false. The 9 is zlib's own highest level, so a level meant for zlib is refused here as
// well.
TEST(MszipEncoder, LevelsOutsideTheLibrarysRangeAreRefused) {
  for (int level : {-1, CMszipEncoder::kMaxLevel + 1, 9}) {
    CMszipEncoder enc(level);
    EXPECT_FALSE(enc.IsValid()) << level;
    std::vector<unsigned char> out;
    const unsigned char byte = 'x';
    EXPECT_FALSE(enc.Encode(nullptr, 0, &byte, 1, out)) << level;
  }
}

}  // namespace
}  // namespace pelio::cab
