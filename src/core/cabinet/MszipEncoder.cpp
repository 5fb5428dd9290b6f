#include "cabinet/MszipEncoder.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstring>
#include <iterator>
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

// igzip's AVX code leaves the upper halves of the vector registers dirty; until they are
// cleared, later SSE code on the same thread (zlib, memcpy, the checksum) runs about a
// third slower on the processors that have AVX.
void ClearUpperVectorState() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) __asm__ volatile("vzeroupper" ::: "memory");
#endif
}
}  // namespace

CMszipEncoder::CMszipEncoder(int level) {
  static constexpr std::size_t kLevelBufferSize[] = {ISAL_DEF_LVL0_DEFAULT, ISAL_DEF_LVL1_DEFAULT,
                                                     ISAL_DEF_LVL2_DEFAULT, ISAL_DEF_LVL3_DEFAULT};
  static_assert(std::size(kLevelBufferSize) == kMaxLevel + 1);
  if (level < kMinLevel || level > kMaxLevel) return;
  try {
    auto s = std::make_unique<isal_zstream>();
    // The level's working memory is made once per encoder, not per block.
    levelBuffer_.resize(std::max<std::size_t>(kLevelBufferSize[level], 1));
    isal_deflate_init(s.get());
    stream_ = std::move(s);
  } catch (const std::bad_alloc&) {
    return;
  }
  level_ = static_cast<std::uint32_t>(level);
}

CMszipEncoder::~CMszipEncoder() = default;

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
  if (historySize > kWindow) {
    history += historySize - kWindow;
    historySize = kWindow;
  }
  isal_zstream& s = *stream_;
  isal_deflate_reset(&s);
  s.level = level_;
  s.level_buf = levelBuffer_.data();
  s.level_buf_size = static_cast<std::uint32_t>(levelBuffer_.size());
  s.gzip_flag = IGZIP_DEFLATE;  // MSZIP carries no gzip or zlib header or trailer
  s.flush = NO_FLUSH;
  s.hist_bits = 0;  // the full 32 KiB window, as the extractors keep it
  // Only the stateful call honours a dictionary (the stateless one takes it and ignores it).
  if (historySize && isal_deflate_set_dict(&s, const_cast<unsigned char*>(history),
                                           static_cast<std::uint32_t>(historySize)) != COMP_OK)
    return false;
  // The stream ends on a block marked final, which every extractor requires of an MSZIP
  // block. Room for no more than the stored form: a stream that does not fit in it would
  // be thrown away anyway.
  s.end_of_stream = 1;
  out.resize(kStoredOverhead + size);
  out[0] = 'C';
  out[1] = 'K';
  s.next_in = const_cast<unsigned char*>(data);
  s.avail_in = static_cast<std::uint32_t>(size);
  s.next_out = out.data() + 2;
  s.avail_out = static_cast<std::uint32_t>(out.size() - 2);
  const int result = isal_deflate(&s);
  ClearUpperVectorState();
  if (result != COMP_OK) return false;
  // A full output buffer returns COMP_OK too: only the end state means a whole stream.
  if (s.internal_state.state != ZSTATE_END || s.avail_in != 0) {
    EncodeStored(data, size, out);
    return true;
  }
  out.resize(2 + s.total_out);
  return true;
}

}  // namespace pelio::cab
