#pragma once
// Writes a cabinet's CFDATA entries one after the other (checksum, sizes, compressed
// bytes) and keeps the cabinet within its largest size.
#include <cstdint>
#include <vector>

#include "cabinet/CabError.h"

namespace pelio {

class CAtomicFile;

namespace cab {

class CDataBlockWriter {
 public:
  // start: where the first entry goes (the header's size); maxSize: the largest cabinet.
  CDataBlockWriter(CAtomicFile& out, std::uint64_t start, std::uint64_t maxSize)
      : out_(out), size_(start), maxSize_(maxSize) {}

  // False, with Error() saying why, when the cabinet would grow too large or the write failed.
  bool Write(const std::vector<unsigned char>& data, const std::vector<unsigned char>& packed);

  // The cabinet's size so far, header included.
  std::uint64_t CabinetSize() const { return size_; }
  ECabError Error() const { return error_; }

 private:
  CAtomicFile& out_;
  std::uint64_t size_;
  std::uint64_t maxSize_;
  std::vector<unsigned char> entry_;
  ECabError error_ = ECabError::kNone;
};

}  // namespace cab
}  // namespace pelio
