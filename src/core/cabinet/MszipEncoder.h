#pragma once
// Turns one data block of a cabinet folder into an MSZIP block: "CK" followed by a
// complete deflate stream. Every block is its own stream, ended on a final deflate block,
// primed with the folder bytes that precede it, so blocks can be made on any thread in
// any order and the cabinet comes out the same.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct z_stream_s z_stream;

namespace pelio::cab {

class CMszipEncoder {
 public:
  explicit CMszipEncoder(int level);
  ~CMszipEncoder();
  CMszipEncoder(const CMszipEncoder&) = delete;
  CMszipEncoder& operator=(const CMszipEncoder&) = delete;

  // False when zlib could not be set up (out of memory, or a level outside 0 to 9).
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
  z_stream* stream_ = nullptr;
  std::vector<std::uint64_t> seen_;
};

}  // namespace pelio::cab
