#pragma once
// Whole-file reads and atomic writes, and the deletions the Generate and Pack flows use.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "env/ByteBuffer.h"

namespace pelio {

enum class ReadResult {
  Ok,
  Missing,   // nothing at path, or a symlink to nothing
  Failed,    // could not be opened or read
  NotAFile,  // a folder, device, FIFO or socket: never opened for reading
  TooLarge,  // larger than the caller's limit
};

// Limit for the text files the program reads (projects, scene files, scripts, INI files):
// far above any real one, and small enough to hold twice in memory.
inline constexpr std::uint64_t kMaxTextFileBytes = 64ull * 1024 * 1024;

// Reads the whole file into out (emptied first). Only a regular file (or a symlink to
// one) is read, opened without blocking, so a FIFO or a device never hangs or floods us;
// a file larger than limit is refused before anything is allocated, and an allocation
// failure is a failed read, never the end of the process.
ReadResult ReadWholeFile(const std::string& path, std::string& out, std::uint64_t limit = kMaxTextFileBytes);
ReadResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::uint64_t limit);
ReadResult ReadWholeFile(const std::string& path, ByteBuffer& out, std::uint64_t limit);

// The message for a read that did not succeed: "文件太大" with the limit, "not a regular
// file", or otherwise the caller's own text (with path filled in where it has "%s").
std::string ReadFailureMessage(ReadResult result, const std::string& path, std::uint64_t limit,
                               std::string_view otherwise);

// A byte count as people read it: "64 MB", "1 GB", "512 KB", "100 字节".
std::string FormatByteSize(std::uint64_t bytes);

// Creates a new folder inside parent named prefix plus random characters, readable and
// writable by us alone (mode 0700), that nobody else can have planted or can swap. Returns
// its path, or an empty text on failure.
std::string CreatePrivateFolder(const std::string& parent, std::string_view prefix);

// Gives a folder the permissions a newly made folder gets (all that the umask allows), for
// a private folder that becomes a public one.
void SetDefaultFolderMode(const std::string& path);

// 16 random hexadecimal digits, for the names of temporary files and folders.
std::string RandomSuffix();

enum class CopyResult {
  Copied,
  SameFile,  // from and to are one file (the same path, or a link to it): nothing done
  NotAFile,  // from or an existing to is a folder, device, FIFO or socket
  Failed,
  Exists,  // CopyToNewFile only: something is at to already; nothing done
};

// Copies the regular file from to to (created, or overwritten in place), which gets from's
// permission bits. The kernel copies the bytes (copy_file_range, which a file system may
// do by sharing the blocks; sendfile or a read-write loop where it cannot), so they never
// pass through user memory. from is opened without blocking, so a FIFO never hangs.
CopyResult CopyRegularFile(const std::string& from, const std::string& to);

// CopyRegularFile into a file that does not exist yet (a link at to counts as something
// there): Exists, with nothing done, when anything is at to. made tells whether this call
// created to, also when the copy failed after that, so that the caller can take back
// exactly the files it made.
CopyResult CopyToNewFile(const std::string& from, const std::string& to, bool& made);

// Writes bytes to a temporary file in the same folder, flushes it and renames it over
// path, so a crash or a full disk never leaves a truncated file. Missing parent folders
// are created; an existing file keeps its permissions.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Deletes a file, or a folder with its contents, for good. False when nothing is there
// or something could not be removed.
bool DeletePath(const std::string& path);

// Whether a file name matches a wildcard pattern ("*" any run, "?" one character),
// ignoring ASCII letter case; "*.*" matches every name, with an extension or without.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Deletes every entry (file or folder) of folder whose name matches pattern; a leading
// path separator in the pattern is allowed. Sound files ("*.mp3", "*.wav", any case) go
// to the desktop's trash so the user can get them back; every other pattern deletes for
// good. Nothing matching is success; false when the folder cannot be listed or an entry
// could not be deleted or trashed (it is then never deleted instead).
bool DeleteMatching(const std::string& folder, std::string_view pattern);

}  // namespace pelio
