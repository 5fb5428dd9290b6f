#pragma once
// Turns one data block of a cabinet folder into an MSZIP block: "CK" followed by a
// complete raw deflate stream, made by ISA-L's igzip. Every block is its own stream,
// ended on a final deflate block, primed with the folder bytes that precede it, so
// blocks can be made on any thread in any order and the cabinet comes out the same.
//
// igzip picks its code path (AVX-512, AVX2, SSE4.2) by the processor it runs on, and the
// paths choose different matches: the bytes differ between processor families, each
// decoding to the same data. On one machine they are the same every time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct isal_zstream;

namespace pelio::cab {

class CMszipEncoder {
 public:
  // igzip's levels: 0 (fastest) to 3 (smallest).
  static constexpr int kMinLevel = 0;
  static constexpr int kMaxLevel = 3;

  explicit CMszipEncoder(int level);
  ~CMszipEncoder();
  CMszipEncoder(const CMszipEncoder&) = delete;
  CMszipEncoder& operator=(const CMszipEncoder&) = delete;

  // False when the level is outside kMinLevel to kMaxLevel or memory ran out.
  bool IsValid() const { return stream_ != nullptr; }

  // Encodes data (1 to kBlockSize bytes) into out, replacing its content. history is the
  // end of the folder's uncompressed data before this block (at most 32 KiB are used),
  // which matches may reach back into. The result never exceeds kMaxCompressedBlock:
  // when deflate does not pay, the block is written as one stored deflate block.
  bool Encode(const unsigned char* history, std::size_t historySize, const unsigned char* data,
              std::size_t size, std::vector<unsigned char>& out);

  // The stored form alone: "CK", a final stored block header and the bytes as they are.
  static void EncodeStored(const unsigned char* data, std::size_t size, std::vector<unsigned char>& out);

  // True for a block that deflate cannot shrink: bytes spread flat over all values (no
  // Huffman gain) and no repeated runs within it or its history (no match gain). Photos,
  // sounds already compressed and noise are most of a package; storing them directly
  // spares deflate's full work for a result it would throw away.
  bool LooksIncompressible(const unsigned char* history, std::size_t historySize, const unsigned char* data,
                           std::size_t size);

 private:
  std::unique_ptr<isal_zstream> stream_;
  std::uint32_t level_ = 0;
  std::vector<std::uint8_t> levelBuffer_;
  std::vector<std::uint64_t> seen_;
};

}  // namespace pelio::cab
