/*
 * Presents the collected files as one continuous byte stream, with at most one file open at a
 * time. Read and Finish share a position, index_ for the file and left_ for its unread bytes, and
 * both advance it through OpenNext and CloseCurrent.
 */
#include "cabinet/FolderReader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "env/Paths.h"

namespace pelio::cab {

namespace fs = std::filesystem;

bool CFolderReader::Read(unsigned char* dst, std::size_t size) {
  while (size > 0) {
    if (!OpenNext()) return false;
    // A used-up file is closed only when more bytes are wanted. With files of 3 and 5 bytes, a
    // Read of 6 takes 3, closes the first file, takes 3 more and leaves left_ at 2.
    if (left_ == 0) {
      if (!CloseCurrent()) return false;
      continue;
    }
    std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left_, size));
    auto got = in_.sgetn(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(take));
    if (got != static_cast<std::streamsize>(take)) {
      // After a short read, a size on disk that differs from the collected one means the file
      // changed; otherwise it counts as a read failure.
      std::error_code ec;
      auto now = fs::file_size(files_[index_].source, ec);
      error_ = !ec && now != files_[index_].size ? ECabError::kFileChanged : ECabError::kCannotReadFile;
      return false;
    }
    dst += take;
    size -= take;
    left_ -= take;
  }
  return true;
}

bool CFolderReader::Finish() {
  while (index_ < files_.size()) {
    if (!OpenNext()) return false;
    if (left_ != 0) {
      error_ = ECabError::kFileChanged;
      return false;
    }
    if (!CloseCurrent()) return false;
  }
  return true;
}

std::string CFolderReader::ErrorPath() const {
  return index_ < files_.size() ? PathToUtf8(files_[index_].source) : "";
}

bool CFolderReader::OpenNext() {
  if (in_.is_open()) return true;
  if (index_ >= files_.size()) {
    error_ = ECabError::kFileChanged;
    return false;
  }
  if (!in_.open(files_[index_].source, std::ios::in | std::ios::binary)) {
    error_ = ECabError::kCannotReadFile;
    return false;
  }
  left_ = files_[index_].size;
  return true;
}

bool CFolderReader::CloseCurrent() {
  // A file that grew since it was collected would not match its entry.
  bool grew = in_.sgetc() != std::filebuf::traits_type::eof();
  in_.close();
  if (grew) {
    error_ = ECabError::kFileChanged;
    return false;
  }
  // Moves on only after success, so that ErrorPath still names the file that failed.
  ++index_;
  return true;
}

}  // namespace pelio::cab
