#pragma once
// The bytes before a cabinet's data: CFHEADER, the one CFFOLDER (MSZIP, every block of
// the cabinet) and a CFFILE entry per collected file. The cabinet's total size is only
// known once its blocks are written; it goes in at kCabinetSizeOffset then.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cabinet/CabFormat.h"

namespace pelio::cab {

class CCabHeaderBuilder {
 public:
  static constexpr std::uint64_t kCabinetSizeOffset = 8;

  CCabHeaderBuilder(const std::vector<FileEntry>& files, std::size_t blocks)
      : files_(files), blocks_(blocks) {}

  // Where the first data block starts: the size of what Build returns.
  std::uint64_t DataStart() const;
  std::vector<unsigned char> Build() const;

 private:
  const std::vector<FileEntry>& files_;
  std::size_t blocks_;
};

}  // namespace pelio::cab
