#pragma once
// Writes a cabinet's CFDATA entries one after the other (the header made with the block,
// then the compressed bytes) and keeps the cabinet within its largest size.
#include <cstdint>
#include <vector>

#include "cabinet/CabError.h"
#include "cabinet/CabFormat.h"

namespace pelio {

class CAtomicFile;

namespace cab {

class CDataBlockWriter {
 public:
  // start: where the first entry goes (the header's size); maxSize: the largest cabinet.
  CDataBlockWriter(CAtomicFile& out, std::uint64_t start, std::uint64_t maxSize)
      : out_(out), size_(start), maxSize_(maxSize) {}

  // False, with Error() saying why, when the cabinet would grow too large or the write failed.
  bool Write(const DataEntryHeader& header, const std::vector<unsigned char>& packed);

  // The cabinet's size so far, header included.
  std::uint64_t CabinetSize() const { return size_; }
  ECabError Error() const { return error_; }

 private:
  CAtomicFile& out_;
  std::uint64_t size_;
  std::uint64_t maxSize_;
  ECabError error_ = ECabError::kNone;
};

}  // namespace cab
}  // namespace pelio
