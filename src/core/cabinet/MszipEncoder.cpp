#include "cabinet/MszipEncoder.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "cabinet/CabFormat.h"

namespace pelio::cab {

namespace {
constexpr std::size_t kWindow = 32768;
constexpr std::size_t kStoredOverhead = 2 + 5;  // "CK", block header byte, LEN, NLEN
constexpr int kSeenBits = 13;

std::uint64_t WordAt(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

std::size_t SlotOf(std::uint64_t w) {
  return static_cast<std::size_t>((w * 0x9E3779B97F4A7C15ull) >> (64 - kSeenBits));
}
}  // namespace

CMszipEncoder::CMszipEncoder(int level) {
  auto* s = new (std::nothrow) z_stream;
  if (!s) return;
  std::memset(s, 0, sizeof *s);
  // Raw deflate (negative window bits): MSZIP carries no zlib header or trailer.
  if (deflateInit2(s, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    delete s;
    return;
  }
  stream_ = s;
}

CMszipEncoder::~CMszipEncoder() {
  if (stream_) {
    deflateEnd(stream_);
    delete stream_;
  }
}

void CMszipEncoder::EncodeStored(const unsigned char* data, std::size_t size,
                                 std::vector<unsigned char>& out) {
  out.resize(kStoredOverhead + size);
  out[0] = 'C';
  out[1] = 'K';
  out[2] = 0x01;  // BFINAL set, BTYPE 00 (stored), the rest of the byte is padding
  out[3] = static_cast<unsigned char>(size & 0xFF);
  out[4] = static_cast<unsigned char>(size >> 8);
  out[5] = static_cast<unsigned char>(~size & 0xFF);
  out[6] = static_cast<unsigned char>((~size >> 8) & 0xFF);
  if (size) std::memcpy(out.data() + kStoredOverhead, data, size);
}

bool CMszipEncoder::LooksIncompressible(const unsigned char* history, std::size_t historySize,
                                        const unsigned char* data, std::size_t size) {
  // Too few bytes for the spread to say anything.
  if (size < 4096) return false;
  std::uint32_t counts[256] = {};
  for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];
  std::uint64_t squares = 0;
  for (std::uint32_t c : counts) squares += std::uint64_t(c) * c;
  // Chi-square against a flat spread, times size: noise scores about 255. Below 1024 the
  // entropy is within 0.03 bit per byte of 8, less than a Huffman table costs.
  const std::uint64_t n = size;
  if (256 * squares > n * n + 1024 * n) return false;

  // Flat bytes may still repeat (the same small picture twice): any 8-byte word seen
  // at a 16-byte step earlier in the history or the block counts as a repeat.
  seen_.assign(std::size_t(1) << kSeenBits, 0);
  if (historySize > kWindow) {
    history += historySize - kWindow;
    historySize = kWindow;
  }
  for (std::size_t i = 0; i + 8 <= historySize; i += 16) {
    std::uint64_t w = WordAt(history + i);
    seen_[SlotOf(w)] = w;
  }
  int repeats = 0;
  for (std::size_t i = 0; i + 8 <= size; ++i) {
    std::uint64_t w = WordAt(data + i);
    std::uint64_t& slot = seen_[SlotOf(w)];
    if (w != 0 && slot == w && ++repeats >= 8) return false;
    if (i % 16 == 0) slot = w;
  }
  return true;
}

bool CMszipEncoder::Encode(const unsigned char* history, std::size_t historySize, const unsigned char* data,
                           std::size_t size, std::vector<unsigned char>& out) {
  if (!stream_ || size == 0 || size > kBlockSize) return false;
  if (LooksIncompressible(history, historySize, data, size)) {
    EncodeStored(data, size, out);
    return true;
  }
  if (deflateReset(stream_) != Z_OK) return false;
  if (historySize > kWindow) {
    history += historySize - kWindow;
    historySize = kWindow;
  }
  if (historySize && deflateSetDictionary(stream_, history, static_cast<uInt>(historySize)) != Z_OK)
    return false;

  const std::size_t bound = deflateBound(stream_, static_cast<uLong>(size));
  out.resize(2 + bound);
  out[0] = 'C';
  out[1] = 'K';
  stream_->next_in = const_cast<unsigned char*>(data);
  stream_->avail_in = static_cast<uInt>(size);
  stream_->next_out = out.data() + 2;
  stream_->avail_out = static_cast<uInt>(bound);
  // Z_FINISH ends the stream on a block marked final, which every extractor requires of
  // an MSZIP block; a sync flush alone is refused.
  if (deflate(stream_, Z_FINISH) != Z_STREAM_END) return false;
  const std::size_t produced = 2 + stream_->total_out;
  if (produced > kStoredOverhead + size) {
    EncodeStored(data, size, out);
    return true;
  }
  out.resize(produced);
  return true;
}

}  // namespace pelio::cab
