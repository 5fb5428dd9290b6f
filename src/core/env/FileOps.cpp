#include "env/FileOps.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/Trash.h"

#ifdef _WIN32
#include "env/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace pelio {

namespace fs = std::filesystem;

ReadResult ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  fs::path p = PathFromUtf8(path);
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  if (st.type() == fs::file_type::not_found) return ReadResult::Missing;
  if (ec || fs::is_directory(st)) return ReadResult::Failed;
  std::ifstream in(p, std::ios::binary);
  if (!in) return ReadResult::Failed;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return ReadResult::Failed;
  out = ss.str();
  return ReadResult::Ok;
}

namespace {

std::string RandomSuffix() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  return Format("%016llx", static_cast<unsigned long long>(gen()));
}

#ifdef _WIN32

bool WriteAndRename(const fs::path& target, const fs::path& tmp, std::string_view bytes) {
  HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    ok = WriteFile(h, bytes.data() + done, chunk, &written, nullptr) && written > 0;
    done += written;
  }
  ok = ok && FlushFileBuffers(h);
  ok = CloseHandle(h) && ok;
  ok = ok && MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(tmp.c_str());
  return ok;
}

#else

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAndRename(const fs::path& target, const fs::path& tmp, std::string_view bytes) {
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) ok = fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here leaves a complete file either way.
  fs::path dir = target.parent_path();
  int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

#endif

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  fs::path target = PathFromUtf8(path);
  std::error_code ec;
  // Replace what a link points to, not the link.
  if (fs::is_symlink(target, ec)) {
    fs::path real = fs::weakly_canonical(target, ec);
    if (ec) return false;
    target = real;
  }
  fs::path dir = target.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return false;
  }
  fs::path name = target.filename();
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path tmp = dir / PathFromUtf8("." + PathToUtf8(name) + "." + RandomSuffix() + ".tmp");
    if (fs::exists(fs::symlink_status(tmp, ec))) continue;
    return WriteAndRename(target, tmp, bytes);
  }
  return false;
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
