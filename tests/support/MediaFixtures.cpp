/*
 * Builds small media files for tests as byte strings in memory and writes them to disk on request.
 * JPEG goes through libjpeg and GIF through giflib, while BMP, WAV and MP3 are put together byte
 * by byte. The Make functions return an empty string when they cannot produce a file, and the
 * matching Write functions take that as failure and leave the disk alone.
 */
#include "support/MediaFixtures.h"

#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace pelio::test {

namespace {

// Writes the low byte first, as BMP and WAV need, and drops anything above 16 bits.
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first: 0x12345678 comes out as 78 56 34 12.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// pub must stay the first member, because JpegFail casts the library's pointer to it back to the
// whole struct.
struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so this jumps back to the setjmp in MakeJpeg.
[[noreturn]] void JpegFail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Plain C data only in this frame: the error path jumps back into it.
bool EncodeJpeg(jpeg_compress_struct& cinfo, const unsigned char* row, int width, int height) {
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  // Turns off chroma subsampling, so colour is kept at full resolution. It has to follow
  // jpeg_set_defaults, which sets these factors itself.
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  // The picture has one colour, so the same row serves for every scanline.
  JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
  while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
  jpeg_finish_compress(&cinfo);
  return true;
}

// giflib takes a returned count other than len as a write error.
int GifWrite(GifFileType* gif, const GifByteType* data, int len) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(len));
  return len;
}

ColorMapObject* MakeMap(const std::vector<Rgb>& colours) {
  // GIF colour tables hold a power of two entries, from 2 to 256. Three colours give a table of 4
  // with the last entry black; colours past 256 are dropped.
  int size = 2;
  while (size < static_cast<int>(colours.size()) && size < 256) size *= 2;
  std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size() && i < entries.size(); ++i)
    entries[i] = GifColorType{colours[i].r, colours[i].g, colours[i].b};
  return GifMakeMapObject(size, entries.data());
}

bool PutFrame(GifFileType* gif, const GifRecipe& layout, const GifFrameRecipe& f) {
  // A graphics control block applies to the image that follows it, so it must be written before
  // the image descriptor.
  if (layout.alwaysControl || f.delay != 0 || f.disposal != kGifUnspecified || f.transparentIndex >= 0) {
    GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparentIndex};
    GifByteType ext[4];
    const std::size_t len = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) == GIF_ERROR) return false;
  }
  ColorMapObject* local = f.localPalette.empty() ? nullptr : MakeMap(f.localPalette);
  const bool described =
      EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local) != GIF_ERROR;
  // giflib keeps its own copy of the map, so this one is freed whether or not the call worked. A
  // null map is accepted.
  GifFreeMapObject(local);
  if (!described) return false;

  std::vector<GifPixelType> line(static_cast<std::size_t>(f.width));
  // Without explicit pixels the whole row is the fill index; otherwise pixels must hold width *
  // height entries, row by row.
  auto putRow = [&](int y) {
    for (int x = 0; x < f.width; ++x)
      line[static_cast<std::size_t>(x)] =
          f.pixels.empty() ? f.fill : f.pixels[static_cast<std::size_t>(y) * f.width + x];
    return EGifPutLine(gif, line.data(), f.width) != GIF_ERROR;
  };
  if (f.interlaced) {
    // Interlaced rows are stored in four passes. For a height of 10 the order is 0, 8, then 4,
    // then 2, 6, then 1, 3, 5, 7, 9.
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < f.height; y += step[pass])
        if (!putRow(y)) return false;
  } else {
    for (int y = 0; y < f.height; ++y)
      if (!putRow(y)) return false;
  }
  return true;
}

}  // namespace

bool WriteBytes(const std::string& path, const std::string& bytes) {
  // Going through char8_t makes the path read as UTF-8 whatever the platform's narrow encoding is.
  const std::filesystem::path p(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string MakeJpeg(int width, int height, Rgb colour) {
  if (width <= 0 || height <= 0) return {};
  // The vector lives here and not in EncodeJpeg, because a longjmp out of a frame must not skip
  // destructors.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[static_cast<std::size_t>(x) * 3] = colour.r;
    row[static_cast<std::size_t>(x) * 3 + 1] = colour.g;
    row[static_cast<std::size_t>(x) * 3 + 2] = colour.b;
  }
  jpeg_compress_struct cinfo;
  JpegError err;
  // With the struct zeroed, jpeg_destroy_compress has nothing to release if creation itself fails.
  std::memset(&cinfo, 0, sizeof cinfo);
  // The error handler must be in place before jpeg_create_compress, which can already report
  // errors.
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegFail;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Volatile because it is set after setjmp; a plain local changed there has no reliable value
  // after a longjmp.
  volatile bool ok = false;
  if (setjmp(err.jump) == 0) {
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    ok = EncodeJpeg(cinfo, row.data(), width, height);
  }
  jpeg_destroy_compress(&cinfo);
  std::string bytes;
  if (ok && buffer != nullptr) bytes.assign(reinterpret_cast<const char*>(buffer), size);
  // jpeg_mem_dest allocates with malloc and leaves the buffer to the caller.
  std::free(buffer);
  return bytes;
}

bool WriteJpeg(const std::string& path, int width, int height, Rgb colour) {
  const std::string bytes = MakeJpeg(width, height, colour);
  return !bytes.empty() && WriteBytes(path, bytes);
}

// Sets no pixels, so PutFrame paints the frame with the fill index.
GifFrameRecipe SolidGifFrame(int left, int top, int width, int height, std::uint8_t index, int delay,
                           int disposal) {
  GifFrameRecipe f;
  f.left = left;
  f.top = top;
  f.width = width;
  f.height = height;
  f.fill = index;
  f.delay = delay;
  f.disposal = disposal;
  return f;
}

std::string MakeGif(const GifRecipe& layout) {
  std::string bytes;
  int error = 0;
  // giflib hands the address of bytes to GifWrite as UserData, so the string must outlive the
  // handle.
  GifFileType* gif = EGifOpen(&bytes, GifWrite, &error);
  if (gif == nullptr) return {};
  // Selects GIF89a, the version that has graphics control blocks.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = layout.palette.empty() ? nullptr : MakeMap(layout.palette);
  bool ok = EGifPutScreenDesc(gif, layout.width, layout.height, 8, layout.background, global) != GIF_ERROR;
  GifFreeMapObject(global);
  for (const auto& f : layout.frames)
    if (ok) ok = PutFrame(gif, layout, f);
  // Closing writes the trailer and frees the handle, so it also runs after a failed frame, and its
  // own failure spoils the result.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
  return ok ? bytes : std::string();
}

bool WriteGif(const std::string& path, const GifRecipe& gif) {
  const std::string bytes = MakeGif(gif);
  return !bytes.empty() && WriteBytes(path, bytes);
}

std::string MakeBmp(int width, int height, const std::vector<Rgb>& pixels, int bits, bool topDown) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return {};
  if (bits != 8 && bits != 24 && bits != 32) return {};
  std::vector<Rgb> palette;
  if (bits == 8) {
    // Colours enter the palette in order of first appearance, and the same search later gives each
    // pixel its index. More than 256 different colours cannot be stored in 8 bits.
    for (const Rgb& c : pixels)
      if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    if (palette.size() > 256) return {};
  }
  // BMP rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes, and (72 + 31)
  // / 32 * 4 gives 12.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  std::string data;
  for (int row = 0; row < height; ++row) {
    // BMP normally stores the bottom row first; with a height of 3 the rows go out as 2, 1, 0.
    const int y = topDown ? row : height - 1 - row;
    std::string line;
    for (int x = 0; x < width; ++x) {
      const Rgb& c = pixels[static_cast<std::size_t>(y) * width + x];
      if (bits == 8) {
        line += static_cast<char>(std::find(palette.begin(), palette.end(), c) - palette.begin());
      } else {
        line += static_cast<char>(c.b);
        line += static_cast<char>(c.g);
        line += static_cast<char>(c.r);
        if (bits == 32) line += '\0';
      }
    }
    line.resize(stride, '\0');
    data += line;
  }
  const std::uint32_t paletteBytes = static_cast<std::uint32_t>(palette.size() * 4);
  // File header, info header, then 4 bytes per palette colour: two colours put the pixels at 62.
  const std::uint32_t offset = 14 + 40 + paletteBytes;
  std::string s = "BM";
  Put32(s, offset + static_cast<std::uint32_t>(data.size()));
  Put32(s, 0);
  Put32(s, offset);
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(width));
  // A negative height marks the rows as stored top down.
  Put32(s, static_cast<std::uint32_t>(topDown ? -height : height));
  Put16(s, 1);
  Put16(s, static_cast<unsigned>(bits));
  Put32(s, 0);  // uncompressed
  Put32(s, static_cast<std::uint32_t>(data.size()));
  Put32(s, 2835);  // 72 dpi
  Put32(s, 2835);
  Put32(s, static_cast<std::uint32_t>(palette.size()));
  Put32(s, 0);
  for (const Rgb& c : palette) {
    s += static_cast<char>(c.b);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.r);
    s += '\0';
  }
  return s + data;
}

std::string MakeBmp(int width, int height, Rgb colour, int bits) {
  if (width <= 0 || height <= 0) return {};
  return MakeBmp(width, height, std::vector<Rgb>(static_cast<std::size_t>(width) * height, colour), bits);
}

bool WriteBmp(const std::string& path, int width, int height, Rgb colour, int bits) {
  const std::string bytes = MakeBmp(width, height, colour, bits);
  return !bytes.empty() && WriteBytes(path, bytes);
}

std::string MakeWav(int milliseconds, int sampleRate, int toneHz) {
  if (milliseconds < 0 || sampleRate <= 0) return {};
  // Multiplied in 64 bits, since 44100 * 60000 for one minute already exceeds a 32-bit int.
  const std::uint32_t samples =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(sampleRate) * milliseconds / 1000);
  std::string data;
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double v = toneHz == 0 ? 0.0 : std::sin(2 * std::numbers::pi * toneHz * i / sampleRate);
    // The peak of 8000 is about a quarter of the 16-bit range; a tone of 0 gives silence.
    Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 8000)));
  }
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk header make 36. With no samples the result is a 44-byte header, still a
  // file that WriteWav writes.
  Put32(s, static_cast<std::uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, 1);  // mono
  Put32(s, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: one channel of 2-byte samples.
  Put32(s, static_cast<std::uint32_t>(sampleRate) * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, static_cast<std::uint32_t>(data.size()));
  return s + data;
}

bool WriteWav(const std::string& path, int milliseconds, int sampleRate, int toneHz) {
  const std::string bytes = MakeWav(milliseconds, sampleRate, toneHz);
  return !bytes.empty() && WriteBytes(path, bytes);
}

std::string MakeSilentMp3(int frames) {
  // Sync, MPEG-1, Layer III, no CRC; 128 kbit/s, 44.1 kHz, no padding; mono. A frame is
  // 144 * 128000 / 44100 = 417 bytes; all-zero side information codes no spectral data.
  static constexpr unsigned char kHeader[4] = {0xFF, 0xFB, 0x90, 0xC0};
  constexpr std::size_t kFrameBytes = 417;
  std::string s;
  // A frame carries 1152 samples, about 26 ms, so 100 frames make 41700 bytes and some 2.6
  // seconds. A count of zero or less gives an empty string, which WriteSilentMp3 reports as
  // failure.
  for (int i = 0; i < frames; ++i) {
    s.append(reinterpret_cast<const char*>(kHeader), sizeof kHeader);
    s.append(kFrameBytes - sizeof kHeader, '\0');
  }
  return s;
}

bool WriteSilentMp3(const std::string& path, int frames) {
  const std::string bytes = MakeSilentMp3(frames);
  return !bytes.empty() && WriteBytes(path, bytes);
}

}  // namespace pelio::test
