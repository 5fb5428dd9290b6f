#include "cabinet/DataBlockWriter.h"

#include "cabinet/CabFormat.h"
#include "env/AtomicFile.h"

namespace pelio::cab {

bool CDataBlockWriter::Write(const std::vector<unsigned char>& data,
                             const std::vector<unsigned char>& packed) {
  size_ += kDataEntryHeaderSize + packed.size();
  if (size_ > maxSize_) {
    error_ = ECabError::kCabinetTooLarge;
    return false;
  }
  const auto cbData = static_cast<std::uint16_t>(packed.size());
  const auto cbUncomp = static_cast<std::uint16_t>(data.size());
  entry_.clear();
  Put32(entry_, DataBlockChecksum(packed.data(), cbData, cbUncomp));
  Put16(entry_, cbData);
  Put16(entry_, cbUncomp);
  if (!out_.Write(entry_.data(), entry_.size()) || !out_.Write(packed.data(), packed.size())) {
    error_ = ECabError::kCannotWrite;
    return false;
  }
  return true;
}

}  // namespace pelio::cab
