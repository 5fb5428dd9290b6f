#pragma once
// Tiny real media files made in the test: JPEG through libjpeg, GIF through giflib, and
// BMP, WAV and a silent MP3 written byte by byte. Each Make* returns the file's bytes
// (empty on failure); each Write* writes them to path (UTF-8) and returns false when it
// could not. Colours are 8-bit R, G, B.
#include <cstdint>
#include <string>
#include <vector>

namespace pelio::test {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// --- JPEG ---
// A baseline JPEG of width x height pixels of one colour, quality 95 without chroma
// subsampling: a decoder gets each channel back within a few levels.
std::string MakeJpeg(int width, int height, Rgb colour);
bool WriteJpeg(const std::string& path, int width, int height, Rgb colour);

// --- GIF ---
// Disposal modes as the graphic control extension stores them.
enum GifDisposal { kGifUnspecified = 0, kGifKeep = 1, kGifBackground = 2, kGifPrevious = 3 };

struct GifFrameRecipe {
  int left = 0;
  int top = 0;
  int width = 1;
  int height = 1;
  // Palette indexes row by row (width * height of them); when empty every pixel is fill.
  std::vector<std::uint8_t> pixels{};
  std::uint8_t fill = 0;
  int delay = 0;  // hundredths of a second
  int disposal = kGifUnspecified;
  int transparentIndex = -1;  // -1: no transparent colour
  bool interlaced = false;
  std::vector<Rgb> localPalette{};  // empty: the global palette applies
};

struct GifRecipe {
  int width = 1;  // logical screen
  int height = 1;
  std::vector<Rgb> palette{};  // global palette (padded to a power of two); empty for none
  int background = 0;
  // Write a graphic control extension before every frame (else only before frames with a
  // delay, a disposal mode or a transparent colour).
  bool alwaysControl = true;
  std::vector<GifFrameRecipe> frames{};
};

// A frame of one palette index.
GifFrameRecipe SolidGifFrame(int left, int top, int width, int height, std::uint8_t index, int delay = 0,
                           int disposal = kGifUnspecified);

std::string MakeGif(const GifRecipe& gif);
bool WriteGif(const std::string& path, const GifRecipe& gif);

// --- BMP ---
// An uncompressed BMP. pixels holds width * height colours row by row from the top.
// bitsPerPixel is 24, 32 or 8 (a palette of the colours used, at most 256); the rows are
// stored bottom-up unless topDown.
std::string MakeBmp(int width, int height, const std::vector<Rgb>& pixels, int bitsPerPixel = 24,
                    bool topDown = false);
std::string MakeBmp(int width, int height, Rgb colour, int bitsPerPixel = 24);
bool WriteBmp(const std::string& path, int width, int height, Rgb colour, int bitsPerPixel = 24);

// --- Sound ---
// A 16-bit mono PCM WAV of the given length: a sine tone, or silence for toneHz 0.
std::string MakeWav(int milliseconds = 100, int sampleRate = 8000, int toneHz = 440);
bool WriteWav(const std::string& path, int milliseconds = 100, int sampleRate = 8000, int toneHz = 440);
// A stand-in MP3: MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, mono) of silence, each a
// valid header with zeroed side information and data, which decoders play as silence.
// 26 ms a frame.
std::string MakeSilentMp3(int frames = 40);
bool WriteSilentMp3(const std::string& path, int frames = 40);

// Writes bytes to path (UTF-8); false when the file cannot be written.
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace pelio::test
