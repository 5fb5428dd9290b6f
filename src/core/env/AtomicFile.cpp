#include "env/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "env/FileOps.h"
#include "env/Paths.h"

#ifdef _WIN32
#include "env/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "env/PosixWrite.h"
#endif

namespace pelio {

namespace {

// Small writes gather here; a block of compressed cabinet data fits whole.
constexpr std::size_t kBufferSize = 64 * 1024;

namespace fs = std::filesystem;

#ifdef _WIN32

HANDLE AsHandle(void* h) {
  return static_cast<HANDLE>(h);
}

bool MayReplace(const fs::path& target) {
  std::error_code ec;
  const fs::file_status st = fs::status(target, ec);
  if (st.type() == fs::file_type::not_found) return true;
  if (ec || st.type() != fs::file_type::regular) return false;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

void* CreateTemp(const fs::path& temp, const fs::path&) {
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

bool WriteHandle(void* h, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(AsHandle(h), data + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

#else

// The new file takes the mode and, where the process may, the owner and group of the file
// it replaces; a new one gets 0666 less the umask.
int CreateTemp(const fs::path& temp, const fs::path& target) {
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) {
    // An ordinary user can give the file away to none but the same owner and one of its
    // own groups; the group alone is tried when the owner cannot be kept.
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither could be kept: the file becomes ours, as any other new file would.
    }
    // After the owner: changing it may clear the set-id bits.
    if (fchmod(fd, old.st_mode & 07777) != 0) {
      close(fd);
      unlink(temp.c_str());
      return -1;
    }
  }
  return fd;
}

// What may be replaced: nothing yet, or a regular file that is not read-only. A device,
// FIFO, socket or folder is never replaced by a file, and a file without any write
// permission is the user's way of saying it must not change (even root honours it).
bool MayReplace(const fs::path& target) {
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  return (st.st_mode & 0222) != 0 && access(target.c_str(), W_OK) == 0;
}

bool WriteFdAt(int fd, std::uint64_t offset, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a rename in dir durable; a failure here leaves a complete file either way.
void SyncFolder(const fs::path& dir) {
  int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  fsync(dfd);
  close(dfd);
}

#endif

}  // namespace

CAtomicFile::~CAtomicFile() {
  Discard();
}

bool CAtomicFile::IsOpen() const {
#ifdef _WIN32
  return handle_ != nullptr;
#else
  return fd_ >= 0;
#endif
}

bool CAtomicFile::Open(const std::string& path) {
  Discard();
  if (path.empty()) return false;
  fs::path target = PathFromUtf8(path);
  std::error_code ec;
  // Replace what a link points to, not the link; a link to nothing is refused rather than
  // followed to wherever it names.
  if (fs::is_symlink(target, ec)) {
    fs::path real = fs::canonical(target, ec);
    if (ec) return false;
    target = real;
  }
  if (!MayReplace(target)) return false;
  fs::path dir = target.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return false;
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    // A short name of its own, so that any name the platform allows can be saved.
    fs::path temp = dir / PathFromUtf8(".pelio-" + RandomSuffix().substr(0, 10) + ".tmp");
    if (fs::exists(fs::symlink_status(temp, ec))) continue;
#ifdef _WIN32
    handle_ = CreateTemp(temp, target);
#else
    fd_ = CreateTemp(temp, target);
#endif
    if (!IsOpen()) return false;
    target_ = target;
    temp_ = temp;
    failed_ = false;
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    return true;
  }
  return false;
}

bool CAtomicFile::WriteRaw(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
#ifdef _WIN32
  bool ok = WriteHandle(handle_, bytes, size);
#else
  bool ok = WriteAll(fd_, bytes, size);
#endif
  if (!ok) failed_ = true;
  return ok;
}

bool CAtomicFile::FlushBuffer() {
  if (buffer_.empty()) return !failed_;
  bool ok = WriteRaw(buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok;
}

bool CAtomicFile::Write(const void* data, std::size_t size) {
  if (!IsOpen() || failed_) return false;
  if (size == 0) return true;
  if (buffer_.size() + size > kBufferSize && !FlushBuffer()) return false;
  if (size >= kBufferSize) return WriteRaw(data, size);
  const auto* bytes = static_cast<const unsigned char*>(data);
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  return true;
}

bool CAtomicFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (!IsOpen() || failed_ || !FlushBuffer()) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
#ifdef _WIN32
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  LARGE_INTEGER end{};
  bool ok = SetFilePointerEx(AsHandle(handle_), at, nullptr, FILE_BEGIN) &&
            WriteHandle(handle_, bytes, size) && SetFilePointerEx(AsHandle(handle_), end, nullptr, FILE_END);
#else
  bool ok = WriteFdAt(fd_, offset, bytes, size);
#endif
  if (!ok) failed_ = true;
  return ok;
}

void CAtomicFile::CloseHandle() {
#ifdef _WIN32
  if (handle_) ::CloseHandle(AsHandle(handle_));
  handle_ = nullptr;
#else
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
#endif
}

bool CAtomicFile::Commit() {
  if (!IsOpen()) return false;
  bool ok = FlushBuffer();
#ifdef _WIN32
  ok = ok && FlushFileBuffers(AsHandle(handle_));
  ok = ::CloseHandle(AsHandle(handle_)) && ok;
  handle_ = nullptr;
  ok = ok && MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
  ok = ok && fsync(fd_) == 0;
  ok = (close(fd_) == 0) && ok;
  fd_ = -1;
  ok = ok && rename(temp_.c_str(), target_.c_str()) == 0;
#endif
  if (!ok) {
    Discard();
    return false;
  }
#ifndef _WIN32
  SyncFolder(target_.parent_path());
#endif
  temp_.clear();
  return true;
}

void CAtomicFile::Discard() {
  CloseHandle();
  if (!temp_.empty()) {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
  temp_.clear();
  buffer_.clear();
  failed_ = false;
}

}  // namespace pelio
