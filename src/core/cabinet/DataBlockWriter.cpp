/*
 * Appends block entries to the output file, adding each entry's size to the running total before
 * writing its bytes.
 */
#include "cabinet/DataBlockWriter.h"

#include "env/AtomicFile.h"

namespace pelio::cab {

bool CDataBlockWriter::Write(const DataEntryHeader& header, const std::vector<unsigned char>& packed) {
  size_ += kDataEntryHeaderSize + packed.size();
  // An entry that ends exactly at maxSize_ still fits.
  if (size_ > maxSize_) {
    error_ = ECabError::kCabinetTooLarge;
    return false;
  }
  if (!out_.Write(header.data(), header.size()) || !out_.Write(packed.data(), packed.size())) {
    error_ = ECabError::kCannotWrite;
    return false;
  }
  return true;
}

}  // namespace pelio::cab
