#pragma once
// Streams the bytes of the collected files one after the other, as the cabinet folder's
// uncompressed data, and notices files that changed since they were collected.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cabinet/CabError.h"
#include "cabinet/CabFormat.h"

namespace pelio::cab {

class CFolderReader {
 public:
  explicit CFolderReader(const std::vector<FileEntry>& files) : files_(files) {}

  // The next size bytes of the folder into dst.
  bool Read(unsigned char* dst, std::size_t size);
  // After the last block: the files still pending (zero-length ones at the end) are
  // checked as well, so every file was seen with the size its entry states.
  bool Finish();

  ECabError Error() const { return error_; }
  std::string ErrorPath() const;

 private:
  bool OpenNext();
  bool CloseCurrent();

  const std::vector<FileEntry>& files_;
  std::size_t index_ = 0;
  std::uint64_t left_ = 0;
  std::filebuf in_;
  ECabError error_ = ECabError::kNone;
};

}  // namespace pelio::cab
