/*
 * Works out a playing time from header fields alone. SoundLengthOfFile loads the bytes and passes
 * them to SoundLengthOfBytes, which sends RIFF/WAVE data to a walk over chunks and everything else
 * to a walk over MPEG frames. The first divides the audio bytes by the stored byte rate; the
 * second adds up the duration of each frame, so a changing bit rate does not distort the result.
 * The helpers keep no state between calls.
 */
#include "imaging/SoundLength.h"

#include <array>
#include <cstdint>

#include "env/FileOps.h"

namespace pelio {

namespace {

// Does not check bounds: the caller makes sure that four bytes exist at this offset. Going through
// unsigned char keeps bytes of 0x80 and above from being sign-extended.
std::uint32_t Le32(std::string_view b, size_t at) {
  auto u = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

std::optional<long long> WavLength(std::string_view b) {
  std::uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint64_t size = Le32(b, at + 4);
    const size_t body = at + 8;
    // The byte rate sits 8 bytes into the chunk, after format tag, channel count and sample rate,
    // so 12 bytes must be present. It has to be read before the data chunk, which otherwise yields
    // no length.
    if (id == "fmt " && size >= 12 && body + 12 <= b.size()) byteRate = Le32(b, body + 8);
    if (id == "data") {
      if (byteRate == 0) return std::nullopt;
      // A truncated file plays only what it holds.
      const std::uint64_t held = std::min<std::uint64_t>(size, b.size() - body);
      // For example, 88200 bytes at 176400 bytes per second give 500 ms. The 64-bit product cannot
      // overflow, as held comes from a 32-bit size.
      return static_cast<long long>(held * 1000 / byteRate);
    }
    // Chunks are padded to an even length, so a size of 5 moves on by 6.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// One MPEG audio frame header: its length in bytes and the samples it carries.
struct MpegFrame {
  int bytes = 0;
  int samples = 0;
  int sampleRate = 0;
};

std::optional<MpegFrame> ParseMpegHeader(std::string_view b, size_t at) {
  if (at + 4 > b.size()) return std::nullopt;
  const auto h = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[at + i])); };
  if (h(0) != 0xFF || (h(1) & 0xE0) != 0xE0) return std::nullopt;
  const unsigned version = (h(1) >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const unsigned layer = (h(1) >> 1) & 3;    // 1: III, 2: II, 3: I
  const unsigned bitrateIndex = h(2) >> 4;
  const unsigned rateIndex = (h(2) >> 2) & 3;
  const unsigned padding = (h(2) >> 1) & 1;
  // Besides the reserved values this rejects bit rate index 0, which states no rate to compute a
  // length from. Index 15 and rate index 3 would also read past the tables below.
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
  static constexpr std::array<std::array<int, 15>, 5> kKbps{{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2 and 2.5, I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2 and 2.5, II and III
  }};
  static constexpr std::array<int, 3> kRates{44100, 48000, 32000};
  const bool v1 = version == 3;
  // For version 1 the layer bits count backwards: 3 (layer I) gives row 0 and 1 (layer III) gives
  // row 2.
  const int row = v1 ? static_cast<int>(3 - layer) : (layer == 3 ? 3 : 4);
  const int bitrate = kKbps[static_cast<size_t>(row)][bitrateIndex] * 1000;
  // Version 2 halves the base rate and 2.5 quarters it: 44100, 22050, 11025.
  const int rate = kRates[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
  MpegFrame f;
  f.sampleRate = rate;
  if (layer == 3) {
    f.samples = 384;
    f.bytes = (12 * bitrate / rate + static_cast<int>(padding)) * 4;
  } else {
    f.samples = layer == 1 && !v1 ? 576 : 1152;
    // Version 1, layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, or
    // 418 with padding.
    f.bytes = (f.samples / 8) * bitrate / rate + static_cast<int>(padding);
  }
  return f.bytes >= 4 ? std::optional(f) : std::nullopt;
}

std::optional<long long> MpegLength(std::string_view b) {
  size_t at = 0;
  // An ID3v2 tag in front: ten bytes of header and a size of 7-bit digits.
  if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
    size_t size = 0;
    // Digits 0, 0, 2, 1 give 257; the size leaves out the ten header bytes, so the frame search
    // starts at 267.
    for (size_t i = 6; i < 10; ++i) size = size << 7 | (static_cast<unsigned char>(b[i]) & 0x7F);
    at = 10 + size;
  }
  double seconds = 0;
  int frames = 0;
  while (at + 4 <= b.size()) {
    const std::optional<MpegFrame> f = ParseMpegHeader(b, at);
    if (!f) {
      // Junk between frames: look for the next header.
      ++at;
      continue;
    }
    // A last frame that is cut off adds nothing to the time.
    if (at + static_cast<size_t>(f->bytes) > b.size()) break;
    seconds += static_cast<double>(f->samples) / f->sampleRate;
    ++frames;
    at += static_cast<size_t>(f->bytes);
  }
  if (frames == 0) return std::nullopt;
  return static_cast<long long>(seconds * 1000 + 0.5);
}

}  // namespace

std::optional<long long> SoundLengthOfBytes(std::string_view bytes) {
  // The length test comes first because substr throws when its start lies beyond the end.
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return WavLength(bytes);
  return MpegLength(bytes);
}

std::optional<long long> SoundLengthOfFile(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != ReadResult::Ok) return std::nullopt;
  return SoundLengthOfBytes(bytes);
}

}  // namespace pelio
