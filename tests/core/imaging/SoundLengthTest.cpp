// Playing time of WAV and MPEG audio read from their headers: real files of known length,
// tags and junk around the frames, and files that are no sound.
#include <gtest/gtest.h>

#include <string>

#include "imaging/SoundLength.h"
#include "support/MediaFixtures.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

struct LengthCase {
  const char* what;
  std::string bytes;
  std::optional<long long> ms;
};

std::string Id3Tag(int bodySize) {
  // "ID3", version 3.0, no flags, the size in four 7-bit digits, then the body.
  std::string tag = "ID3";
  tag += '\x03';
  tag += '\x00';
  tag += '\x00';
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((bodySize >> shift) & 0x7F);
  tag += std::string(static_cast<size_t>(bodySize), '\xFF');  // sync-like bytes inside the tag
  return tag;
}

TEST(SoundLengthTest, LengthsFromTheHeaders) {
  const std::string mp3 = test::MakeSilentMp3(40);
  std::string wavExtraChunk = test::MakeWav(250, 8000);
  const LengthCase cases[] = {
      {"wav of 1.5 s", test::MakeWav(1500, 8000), 1500},
      {"wav at 44.1 kHz", test::MakeWav(100, 44100), 100},
      // 40 frames of 1152 samples at 44.1 kHz.
      {"mp3", mp3, 1045},
      {"mp3 behind an ID3v2 tag", Id3Tag(300) + mp3, 1045},
      {"mp3 with an ID3v1 tag behind", mp3 + "TAG" + std::string(125, ' '), 1045},
      {"mp3 with junk in front", std::string(77, '\0') + mp3, 1045},
      {"a truncated last frame does not count", mp3.substr(0, mp3.size() - 10), 1019},
      {"a truncated wav plays what it holds", test::MakeWav(1000, 8000).substr(0, 44 + 8000), 500},
      {"text", "just some text, no sound at all", std::nullopt},
      {"empty", "", std::nullopt},
      {"riff without data", std::string("RIFF\x04\x00\x00\x00WAVE", 12), std::nullopt},
      {"a jpeg", test::MakeJpeg(4, 4, {1, 2, 3}), std::nullopt},
  };
  for (const LengthCase& c : cases) EXPECT_EQ(SoundLengthOfBytes(c.bytes), c.ms) << c.what;
}

TEST(SoundLengthTest, FromAFile) {
  test::TempDir dir;
  EXPECT_EQ(SoundLengthOfFile(dir.Write("a.wav", test::MakeWav(300, 8000))), 300);
  EXPECT_EQ(SoundLengthOfFile(dir.File("missing.wav")), std::nullopt);
}

}  // namespace
}  // namespace pelio
