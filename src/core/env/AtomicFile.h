#pragma once
// A file replaced all at once: the new content goes to a temporary file beside the
// target, is flushed to disk and renamed over the target by Commit, so a crash or a full
// disk never leaves a truncated file. Destroyed or discarded before Commit, it removes the
// temporary file and leaves the target as it was. A symlink stays a symlink: what it
// points to is replaced. An existing target keeps its permissions; missing parent folders
// are created. The project save, the settings file, Setup.ini and the cabinet all write
// through it (WriteFileAtomically in FileOps.h for a text held whole).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelio {

class CAtomicFile {
 public:
  CAtomicFile() = default;
  ~CAtomicFile();
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  // Starts replacing the file at path (UTF-8). False when the path is empty, its folder
  // cannot be made or no temporary file can be created there.
  bool Open(const std::string& path);
  bool IsOpen() const;

  // Appends size bytes.
  bool Write(const void* data, std::size_t size);
  // Overwrites bytes already written, offset counted from the start of the file (a
  // header completed once the rest is known).
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);

  // Flushes everything to disk and renames the temporary file over the target. False,
  // with the temporary file removed and the target untouched, when any write failed.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

  // The file that Commit replaces (through a symlink, the file it points to).
  const std::filesystem::path& Target() const { return target_; }

 private:
  bool FlushBuffer();
  bool WriteRaw(const void* data, std::size_t size);
  void CloseHandle();

  std::filesystem::path target_;
  std::filesystem::path temp_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  std::vector<unsigned char> buffer_;
  bool failed_ = false;
};

}  // namespace pelio
