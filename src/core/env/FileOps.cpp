#include "env/FileOps.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <vector>

#include "env/AtomicFile.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/Trash.h"
#include "res/Strings.h"

#ifdef _WIN32
#include "env/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "env/PosixWrite.h"

#include <cerrno>
#endif

namespace pelio {

namespace fs = std::filesystem;

namespace {

// Sizes buffer to n bytes; false when the memory cannot be had.
template <typename Buffer>
bool Resize(Buffer& buffer, std::size_t n) {
  try {
    buffer.resize(n);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

#ifdef _WIN32

template <typename Buffer>
ReadResult ReadRegularFile(const std::string& path, Buffer& out, std::uint64_t limit) {
  if (NamesNoFile(path)) return ReadResult::Missing;
  fs::path p = PathFromUtf8(path);
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  if (st.type() == fs::file_type::not_found) return ReadResult::Missing;
  if (ec) return ReadResult::Failed;
  if (!fs::is_regular_file(st)) return ReadResult::NotAFile;
  const std::uint64_t size = fs::file_size(p, ec);
  if (ec) return ReadResult::Failed;
  if (size > limit) return ReadResult::TooLarge;
  std::ifstream in(p, std::ios::binary);
  if (!in || !Resize(out, static_cast<std::size_t>(size))) return ReadResult::Failed;
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return ReadResult::Failed;
  return in.peek() == std::char_traits<char>::eof() ? ReadResult::Ok : ReadResult::Failed;
}

#else

class CFd {
 public:
  explicit CFd(int fd) : fd_(fd) {}
  ~CFd() {
    if (fd_ >= 0) close(fd_);
  }
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

template <typename Buffer>
ReadResult ReadRegularFile(const std::string& path, Buffer& out, std::uint64_t limit) {
  if (NamesNoFile(path)) return ReadResult::Missing;
  // O_NONBLOCK: opening a FIFO without a writer would wait forever, and a device may too.
  CFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    if (errno == ENXIO || errno == EISDIR) return ReadResult::NotAFile;
    return ReadResult::Failed;
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return ReadResult::Failed;
  if (!S_ISREG(st.st_mode)) return ReadResult::NotAFile;
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > limit) return ReadResult::TooLarge;
  // The buffer has room for one byte more than the file holds: a read that stops short of
  // it at the file's size found the end there, so a file read to its size needs no read
  // of nothing to tell it from one that grew. A shorter read goes on until a read of
  // nothing; a file that grew past its size grows the buffer, the limit still bounding it.
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  std::size_t room = size + 1;
  // A text may grow a little when it is decoded to UTF-8 in its own buffer.
  if constexpr (std::is_same_v<Buffer, std::string>) {
    try {
      out.reserve(room + room / 64 + 64);
    } catch (const std::exception&) {
      return ReadResult::Failed;
    }
  }
  if (!Resize(out, room)) return ReadResult::Failed;
  std::size_t done = 0;
  bool blocking = false;
  for (;;) {
    if (done == room) {
      if (room > limit) return ReadResult::TooLarge;
      room = static_cast<std::size_t>(std::min<std::uint64_t>(
          std::min<std::uint64_t>(limit, SIZE_MAX - 1) + 1, std::max<std::uint64_t>(room * 2, 4096)));
      if (!Resize(out, room)) return ReadResult::Failed;
    }
    const std::size_t asked = room - done;
    ssize_t n = read(fd.get(), reinterpret_cast<char*>(out.data()) + done, asked);
    if (n < 0 && errno == EINTR) continue;
    // Opened without blocking for the sake of FIFOs and devices; a regular file that still
    // answers so (a lock, or a file system of its own mind) is read plainly from then on.
    if (n < 0 && errno == EAGAIN && !blocking) {
      blocking = true;
      if (fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) == 0) continue;
    }
    if (n < 0) return ReadResult::Failed;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    if (done == size && static_cast<std::size_t>(n) < asked) break;
  }
  out.resize(done);
  return ReadResult::Ok;
}

enum class CopyWay { CopyRange, SendFile, ReadWrite };

// Moves the next bytes one way: the count moved, 0 at the end of the input, or -1 with
// errno set.
ssize_t CopyChunk(int in, int out, CopyWay way) {
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  switch (way) {
    case CopyWay::CopyRange:
      return copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
    case CopyWay::SendFile:
      return sendfile(out, in, nullptr, kChunk);
    case CopyWay::ReadWrite:
      break;
  }
  char buffer[64 * 1024];
  ssize_t n = read(in, buffer, sizeof buffer);
  if (n > 0 && !WriteAll(out, buffer, static_cast<std::size_t>(n))) return -1;
  return n;
}

// Copies from the current offset of in to its end. Some kernels and some pairs of file
// systems refuse copy_file_range; sendfile is tried then, and plain reads and writes
// last. Both move the files' own offsets, so a later way goes on where an earlier one
// stopped.
bool CopyToEnd(int in, int out) {
  CopyWay way = CopyWay::CopyRange;
  for (;;) {
    const ssize_t n = CopyChunk(in, out, way);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    const bool refused = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                         errno == EPERM || errno == EBADF;
    if (!refused || way == CopyWay::ReadWrite) return false;
    way = way == CopyWay::CopyRange ? CopyWay::SendFile : CopyWay::ReadWrite;
  }
}

// Opens from for a copy into in: Copied when it is a regular file, ready to be read.
// O_NONBLOCK: opening a FIFO without a writer would wait forever; it changes nothing for a
// regular file.
CopyResult OpenCopySource(const std::string& from, CFd& in, struct stat& source) {
  in.reset(open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.get() < 0) return errno == ENXIO || errno == EISDIR ? CopyResult::NotAFile : CopyResult::Failed;
  if (fstat(in.get(), &source) != 0) return CopyResult::Failed;
  return S_ISREG(source.st_mode) ? CopyResult::Copied : CopyResult::NotAFile;
}

// The rest of a copy once both files are open: from's permission bits, the bytes, and the
// target's close, which may report a late write error.
CopyResult CopyOpened(int in, const struct stat& source, CFd& out) {
  if (fchmod(out.get(), source.st_mode & 0777) != 0 || !CopyToEnd(in, out.get())) return CopyResult::Failed;
  return close(out.release()) == 0 ? CopyResult::Copied : CopyResult::Failed;
}

#endif

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& out, std::uint64_t limit) {
  out.clear();
  ReadResult r = ReadRegularFile(path, out, limit);
  if (r != ReadResult::Ok) std::string().swap(out);
  return r;
}

ReadResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::uint64_t limit) {
  out.clear();
  ReadResult r = ReadRegularFile(path, out, limit);
  if (r != ReadResult::Ok) std::vector<std::uint8_t>().swap(out);
  return r;
}

ReadResult ReadWholeFile(const std::string& path, ByteBuffer& out, std::uint64_t limit) {
  out.clear();
  ReadResult r = ReadRegularFile(path, out, limit);
  if (r != ReadResult::Ok) ByteBuffer().swap(out);
  return r;
}

CopyResult CopyRegularFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
  const fs::path source = PathFromUtf8(from), target = PathFromUtf8(to);
  std::error_code ec;
  if (SameFile(from, to)) return CopyResult::SameFile;
  if (!fs::is_regular_file(source, ec)) return ec ? CopyResult::Failed : CopyResult::NotAFile;
  const fs::file_status there = fs::status(target, ec);
  if (fs::exists(there) && !fs::is_regular_file(there)) return CopyResult::NotAFile;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  return ec ? CopyResult::Failed : CopyResult::Copied;
#else
  CFd in(-1);
  struct stat source {};
  if (const CopyResult opened = OpenCopySource(from, in, source); opened != CopyResult::Copied) return opened;
  // Not truncated on opening: the target may be the source itself, under another name.
  // O_NONBLOCK: a FIFO as the target would otherwise wait for a reader.
  CFd out(open(to.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (out.get() < 0) return errno == ENXIO || errno == EISDIR ? CopyResult::NotAFile : CopyResult::Failed;
  struct stat target {};
  if (fstat(out.get(), &target) != 0) return CopyResult::Failed;
  if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) return CopyResult::SameFile;
  if (!S_ISREG(target.st_mode)) return CopyResult::NotAFile;
  if (target.st_size != 0 && ftruncate(out.get(), 0) != 0) return CopyResult::Failed;
  return CopyOpened(in.get(), source, out);
#endif
}

CopyResult CopyToNewFile(const std::string& from, const std::string& to, bool& made) {
  made = false;
#ifdef _WIN32
  const fs::path source = PathFromUtf8(from), target = PathFromUtf8(to);
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return ec ? CopyResult::Failed : CopyResult::NotAFile;
  if (fs::exists(fs::symlink_status(target, ec))) return CopyResult::Exists;
  // Without overwrite_existing the copy refuses a target that appeared meanwhile.
  const bool copied = fs::copy_file(source, target, fs::copy_options::none, ec);
  if (ec == std::errc::file_exists) return CopyResult::Exists;
  made = copied || fs::exists(fs::symlink_status(target, ec));
  return copied ? CopyResult::Copied : CopyResult::Failed;
#else
  CFd in(-1);
  struct stat source {};
  if (const CopyResult opened = OpenCopySource(from, in, source); opened != CopyResult::Copied) return opened;
  // O_EXCL: never through a link, never into anything already there.
  CFd out(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (out.get() < 0) return errno == EEXIST ? CopyResult::Exists : CopyResult::Failed;
  made = true;
  return CopyOpened(in.get(), source, out);
#endif
}

std::string FormatByteSize(std::uint64_t bytes) {
  constexpr std::uint64_t kKb = 1024, kMb = kKb * 1024, kGb = kMb * 1024;
  const auto whole = [](std::uint64_t n) { return std::to_string(n); };
  if (bytes >= kGb && bytes % kGb == 0) return whole(bytes / kGb) + " GB";
  if (bytes >= kMb && bytes % kMb == 0) return whole(bytes / kMb) + " MB";
  if (bytes >= kKb && bytes % kKb == 0) return whole(bytes / kKb) + " KB";
  return FillIn(str::SizeInBytes, whole(bytes));
}

std::string ReadFailureMessage(ReadResult result, const std::string& path, std::uint64_t limit,
                               std::string_view otherwise) {
  switch (result) {
    case ReadResult::TooLarge:
      return FillIn(str::FileTooLarge, path, FormatByteSize(limit));
    case ReadResult::NotAFile:
      return FillIn(str::FileNotRegular, path);
    default:
      return otherwise.find("%s") == std::string_view::npos ? std::string(otherwise)
                                                            : FillIn(otherwise, path);
  }
}

std::string RandomSuffix() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  return Format("%016llx", static_cast<unsigned long long>(gen()));
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  CAtomicFile file;
  return file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

std::string CreatePrivateFolder(const std::string& parent, std::string_view prefix) {
#ifdef _WIN32
  std::error_code ec;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string candidate = JoinPath(parent, std::string(prefix) + RandomSuffix().substr(0, 8));
    if (fs::create_directory(PathFromUtf8(candidate), ec) && !ec) return candidate;
  }
  return {};
#else
  std::string pattern = JoinPath(parent, std::string(prefix) + "XXXXXX");
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name nobody held before.
  if (!mkdtemp(buffer.data())) return {};
  return std::string(buffer.data());
#endif
}

void SetDefaultFolderMode(const std::string& path) {
#ifndef _WIN32
  const mode_t mask = umask(022);
  umask(mask);
  chmod(path.c_str(), 0777 & ~mask);
#else
  (void)path;
#endif
}

bool DeletePath(const std::string& path) {
  if (!PathExists(path)) return false;
  std::error_code ec;
  fs::remove_all(PathFromUtf8(path), ec);
  return !ec && !PathExists(path);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  // Greedy match with one backtrack point for the last "*".
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ToLowerAscii(pattern[p]) == ToLowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool DeleteMatching(const std::string& folder, std::string_view pattern) {
  while (!pattern.empty() && IsPathSeparator(pattern.front())) pattern.remove_prefix(1);
  if (pattern.empty() || !DirectoryExists(folder)) return false;
  const bool toTrash = EqualsNoCase(pattern, "*.mp3") || EqualsNoCase(pattern, "*.wav");

  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = PathToUtf8(it->path().filename());
    if (MatchesPattern(name, pattern)) names.push_back(name);
  }
  if (ec) return false;
  std::sort(names.begin(), names.end());

  for (const auto& name : names) {
    std::string full = JoinPath(folder, name);
    if (!(toTrash ? MoveToTrash(full) : DeletePath(full))) return false;
  }
  return true;
}

}  // namespace pelio
