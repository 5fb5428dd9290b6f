#pragma once
// Writes a folder tree into one cabinet file (one cabinet folder, MSZIP data), the way
// packages are handed to other users. Call Create, AddFolder (one or more), Flush; the
// object may be released or destroyed at any point, which drops whatever was collected.
//
// AddFolder only collects the files (name, size, date, attributes) and checks that each
// can be opened; Flush reads and compresses them into a temporary file beside the
// cabinet and renames it over the cabinet only when everything succeeded, so a failure
// never leaves a broken or partial cabinet behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "cabinet/CabError.h"
#include "cabinet/CabFormat.h"

namespace pelio {

class CAtomicFile;

// What the format can hold. Tests lower them to reach the refusals cheaply; values above
// the format's own limits are clamped to them.
struct CabLimits {
  std::size_t maxFiles = 65535;
  std::size_t maxBlocks = 65535;
  std::uint64_t maxCabinetSize = 0x7FFFFFFF;  // the largest cabinet size packages are made with
  std::size_t maxNameBytes = 255;
};

class CCabWriter {
 public:
  // igzip level (0 to 3) used unless SetCompressionLevel says otherwise. On the media
  // folder of bench/cab_bench.cpp only level 3 comes out no larger than gcab -cz (levels
  // 1 and 2 are 0.1 % larger, level 0 4 %), and it still runs over 4 times gcab's speed on
  // one core; on scripts and XML igzip stays a few percent behind zlib at any level.
  static constexpr int kDefaultLevel = 3;

  CCabWriter() = default;
  ~CCabWriter();
  CCabWriter(const CCabWriter&) = delete;
  CCabWriter& operator=(const CCabWriter&) = delete;

  // Opens a context for the cabinet cabinetFolder + cabinetFileName (UTF-8). The folder
  // may be empty (the current folder) and may end with a separator. False when the file
  // name is empty or the folder does not exist. Neither name is stored in the cabinet, so
  // neither is limited in length.
  bool Create(const std::string& cabinetFileName, const std::string& cabinetFolder);

  // Adds every file below rootFolder (UTF-8), stored under its path relative to it with
  // "\" between folders. Entries are taken in byte order of their names, subfolders at
  // their place, so the same tree always gives the same cabinet. False when a folder
  // cannot be listed or on the first file that cannot be added (files added before it
  // stay collected).
  bool AddFolder(const std::string& rootFolder);

  // Compresses the collected files and writes the cabinet. The context is closed after
  // it, whatever the result.
  bool Flush();

  // Drops the context and everything collected; safe to call at any time.
  void Release();

  // Worker threads for compression; 0 (the default) uses one per processor the process
  // may run on (its affinity set, not the machine's count).
  // The cabinet is byte for byte the same whatever the count.
  void SetThreadCount(unsigned count) { threads_ = count; }
  void SetCompressionLevel(int level) { level_ = level; }
  void SetLimits(const CabLimits& limits);
  // Asked before each data block is read, from any of the worker threads; true stops
  // Flush with kCancelled, the old file (if any) left as it was.
  void SetCancelCheck(std::function<bool()> check) { cancelCheck_ = std::move(check); }

  ECabError LastError() const { return error_; }
  // The path (UTF-8) that the last error concerns, empty when none does.
  const std::string& LastErrorPath() const { return errorPath_; }
  // The system's own words for why the cabinet's place could not be used or written
  // ("No such file or directory"), empty when the system gave none.
  const std::string& LastErrorReason() const { return errorReason_; }
  std::size_t FileCount() const { return files_.size(); }

  using Entry = cab::FileEntry;
  const std::vector<Entry>& Files() const { return files_; }

 private:
  bool Fail(ECabError error, const std::string& path = {});
  bool FailBecause(ECabError error, const std::string& path, std::error_code reason);
  // kCannotWrite with the reason of the system call that just failed.
  bool FailWriting(const std::string& path);
  bool AddTree(const std::filesystem::path& dir, const std::string& prefix,
               std::vector<std::filesystem::path>& ancestors);
  bool AddFile(const std::filesystem::path& source, const std::string& storedUtf8);
  bool WriteCabinet(CAtomicFile& out);
  unsigned EffectiveThreads(std::size_t blocks) const;

  bool open_ = false;
  std::filesystem::path target_;
  // The cabinet's own file by its real path: an earlier cabinet inside the folder being
  // archived is never packed into the new one.
  std::filesystem::path realTarget_;
  std::vector<Entry> files_;
  std::uint64_t totalBytes_ = 0;
  CabLimits limits_;
  unsigned threads_ = 0;
  int level_ = kDefaultLevel;
  ECabError error_ = ECabError::kNone;
  std::string errorPath_;
  std::string errorReason_;
  std::function<bool()> cancelCheck_;
};

}  // namespace pelio
