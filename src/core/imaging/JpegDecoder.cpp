// JPEG through the libjpeg 6b interface. libjpeg reports fatal errors through a callback
// that must not return, so ours jumps back to the decode call; only plain C data lives in
// the frames that the jump leaves.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "imaging/Decoders.h"
#include "imaging/ImageFormat.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace pelio {

namespace {

// Progressive files may hold any number of scans; real encoders write a few dozen at most,
// and a crafted file with thousands would keep us busy for minutes.
constexpr int kMaxScans = 1000;
// Working memory of libjpeg itself (coefficient buffers of progressive files); the output
// pixels are ours and not counted here.
constexpr long kMaxLibjpegMemory = 1024L * 1024 * 1024;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

// Warnings that mean the picture data is damaged or missing; the rest (extra bytes
// between markers, an unknown JFIF version...) leave a correct picture and are ignored.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      Fail(cinfo);
    default:
      break;
  }
}

void OnOutput(j_common_ptr) {}  // no console

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) Fail(cinfo);
}

// Adobe writes CMYK inverted; other encoders write it plainly.
void CmykToRgba(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 4) {
    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[0] = static_cast<std::uint8_t>(c * k / 255);
    out[1] = static_cast<std::uint8_t>(m * k / 255);
    out[2] = static_cast<std::uint8_t>(y * k / 255);
    out[3] = 255;
  }
}

// Everything C++ that outlives a jump (the pixel buffers) belongs to the caller.
bool Decode(jpeg_decompress_struct& cinfo, std::span<const std::uint8_t> bytes, DecodedPicture& out,
            std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>& cmykRow) {
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      cinfo.image_width > static_cast<JDIMENSION>(kMaxPictureSide) ||
      cinfo.image_height > static_cast<JDIMENSION>(kMaxPictureSide))
    return false;

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  cinfo.scale_num = 1;
  cinfo.scale_denom = 1;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
      cinfo.output_components != 4)
    return false;

  const JDIMENSION width = cinfo.output_width;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Rows are added as they decode, so a file that claims a large picture and then ends
  // fails having touched little more than the rows it held.
  pixels.reserve(stride * cinfo.output_height);
  if (cmyk) cmykRow.resize(stride);
  while (cinfo.output_scanline < cinfo.output_height) {
    pixels.resize(pixels.size() + stride);
    std::uint8_t* dest = pixels.data() + stride * cinfo.output_scanline;
    JSAMPROW row = cmyk ? cmykRow.data() : dest;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
    if (cmyk) CmykToRgba(cmykRow.data(), dest, width, cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&cinfo);

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(cinfo.output_height);
  out.nominalWidth = static_cast<int>(cinfo.image_width);
  out.nominalHeight = static_cast<int>(cinfo.image_height);
  return true;
}

}  // namespace

std::optional<DecodedPicture> DecodeJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;

  DecodedPicture out;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> cmykRow;

  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  std::memset(&cinfo, 0, sizeof cinfo);
  std::memset(&progress, 0, sizeof progress);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = Fail;
  err.pub.emit_message = OnMessage;
  err.pub.output_message = OnOutput;
  progress.progress_monitor = OnProgress;

  // volatile: read again after a jump back into this frame.
  volatile bool ok = false;
  if (setjmp(err.jump) == 0) {
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    ok = Decode(cinfo, bytes, out, pixels, cmykRow);
  }
  jpeg_destroy_decompress(&cinfo);
  if (!ok) return std::nullopt;

  out.delays.assign(1, 0);
  out.frames.push_back(std::move(pixels));
  return out;
}

}  // namespace pelio
