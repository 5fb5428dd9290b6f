/*
 * Keeps a session's unsaved project on disk so that a later session can find it after a crash.
 * Each session has an id naming three files in one folder: the project copy, a small info text and
 * a lock. Write takes the lock before it stores the copy, and the lock is how FindStale in another
 * session tells a running editor from one that has gone. A stale copy is then either taken over by
 * Adopt or removed by Delete. Discard removes the session's own files, whereas destruction only
 * lets go of the lock, so a copy that was not discarded remains to be found.
 */
#include "env/RecoveryStore.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>

#include "env/FileOps.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/SystemEnv.h"

#ifdef _WIN32
#include "env/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pelio {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCopyExt = ".psn";
constexpr const char* kInfoExt = ".info";
constexpr const char* kLockExt = ".lock";

int ProcessId() {
#ifdef _WIN32
  return static_cast<int>(GetCurrentProcessId());
#else
  return static_cast<int>(getpid());
#endif
}

// Values of the info file stay on one line whatever a path holds.
std::string EscapeValue(std::string_view v) {
  std::string out;
  for (char c : v) {
    // The percent sign is escaped too, otherwise a path that really contains "%0A" would come back
    // with a line break in it.
    if (c == '%' || c == '\n' || c == '\r')
      out += Format("%%%02X", static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string UnescapeValue(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Both digits must lie inside the text and be valid hex, or the percent sign is kept as an
    // ordinary character: "%0A" becomes byte 10, while "5%" and "%zz" stay unchanged.
    const int hi = v[i] == '%' && i + 2 < v.size() ? HexValue(v[i + 1]) : -1;
    const int lo = hi >= 0 ? HexValue(v[i + 2]) : -1;
    if (lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += v[i];
    }
  }
  return out;
}

// Returns the first line of the form key=value, unescaped. A missing key and an empty value both
// give an empty string.
std::string ValueOf(const std::string& text, std::string_view key) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    // Requiring "=" right after the key keeps "Path" from matching a line such as "PathX=1".
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=')
      return UnescapeValue(line.substr(key.size() + 1));
    at = end + 1;
  }
  return {};
}

// Whether the session's editor still runs: it holds its lock file for its whole life.
bool IsHeld(const std::string& lockPath) {
#ifdef _WIN32
  std::string pidText;
  if (ReadWholeFile(lockPath, pidText, 64) != ReadResult::Ok) return false;
  const DWORD pid = static_cast<DWORD>(std::strtoul(pidText.c_str(), nullptr, 10));
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!h) return false;
  DWORD code = 0;
  // A process object can outlive its process while handles to it are open, so opening it is not
  // enough and the exit code is asked as well.
  const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
  CloseHandle(h);
  return running;
#else
  const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // The owner holds an exclusive lock, so even a shared request fails while it runs. The system
  // drops that lock when the process ends, however it ends, so a leftover lock file alone does not
  // count as held. A shared lock gained here goes away with the close.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
  close(fd);
  return held;
#endif
}

}  // namespace

std::string CRecoveryStore::DefaultFolder() {
#ifdef _WIN32
  std::string base = GetEnvText("LOCALAPPDATA");
#else
  std::string base = GetEnvText("XDG_STATE_HOME");
  // Relative values are to be ignored.
  if (base.empty() || base.front() != '/') {
    const std::string home = GetHomeFolder();
    base = home.empty() ? std::string() : JoinPath(home, ".local/state");
  }
#endif
  // An empty result means no place was found; a store built on it refuses to write and finds
  // nothing.
  return base.empty() ? std::string() : JoinPath(JoinPath(base, "PelioScene"), "recovery");
}

CRecoveryStore::CRecoveryStore(std::string folder) : folder_(std::move(folder)) {
  std::random_device rd;
  // The random part keeps a later process that is given the same process id from meeting the files
  // of a dead session; an id looks like "4211-0000beef".
  id_ = Format("%d-%08x", ProcessId(), static_cast<unsigned>(rd()));
}

CRecoveryStore::~CRecoveryStore() {
  ReleaseLock();
}

std::string CRecoveryStore::FileOf(const std::string& id, const char* extension) const {
  return JoinPath(folder_, id + extension);
}

// May be called repeatedly: once the lock is held, further calls return true at once. Write and
// Adopt both rely on this.
bool CRecoveryStore::HoldLock() {
#ifdef _WIN32
  if (lock_) return true;
  if (!WriteFileAtomically(FileOf(id_, kLockExt), std::to_string(ProcessId()))) return false;
  lock_ = reinterpret_cast<void*>(1);
  return true;
#else
  if (lock_ >= 0) return true;
  std::error_code ec;
  fs::create_directories(PathFromUtf8(folder_), ec);
  // The copies are the user's unsaved work: for the user's eyes only.
  chmod(folder_.c_str(), 0700);
  const std::string path = FileOf(id_, kLockExt);
  // The lock belongs to the open file, not to the process, so a program started by the editor
  // would keep it held if it inherited the descriptor; O_CLOEXEC prevents that.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  const std::string pid = std::to_string(ProcessId()) + "\n";
  // The file is emptied only after the lock is won, so a holder's process id is not wiped by a
  // failed attempt.
  if (ftruncate(fd, 0) != 0 || write(fd, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) {
    close(fd);
    return false;
  }
  // The descriptor stays open from here on, as closing it would give up the lock.
  lock_ = fd;
  return true;
#endif
}

void CRecoveryStore::ReleaseLock() {
#ifdef _WIN32
  lock_ = nullptr;
#else
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
#endif
}

bool CRecoveryStore::Write(const std::string& projectBytes, const std::string& projectPath,
                           const std::string& title) {
  if (folder_.empty() || !HoldLock()) return false;
  const std::string info = "Pid=" + std::to_string(ProcessId()) + "\nPath=" + EscapeValue(projectPath) +
                           "\nTitle=" + EscapeValue(title) + "\n";
  // The copy goes first because FindStale searches for info files: stopping between the two writes
  // of a first save leaves no info that points to a missing copy.
  if (!WriteFileAtomically(FileOf(id_, kCopyExt), projectBytes) ||
      !WriteFileAtomically(FileOf(id_, kInfoExt), info))
    return false;
  hasCopy_ = true;
  return true;
}

void CRecoveryStore::Discard() {
  std::error_code ec;
  // The reverse of the order in Write: once the info is gone the session is no longer listed, even
  // if removing the copy fails. The lock is let go last, and a later Write takes it again under
  // the same id.
  fs::remove(PathFromUtf8(FileOf(id_, kInfoExt)), ec);
  fs::remove(PathFromUtf8(FileOf(id_, kCopyExt)), ec);
  if (hasCopy_ || PathExists(FileOf(id_, kLockExt))) fs::remove(PathFromUtf8(FileOf(id_, kLockExt)), ec);
  ReleaseLock();
  hasCopy_ = false;
}

// Lists the sessions that have an info file, a copy and no running owner, newest first, with the
// id settling equal times. An error while reading the folder ends the search and returns what was
// found so far.
std::vector<RecoveryCopy> CRecoveryStore::FindStale() const {
  std::vector<RecoveryCopy> out;
  if (folder_.empty()) return out;
  std::error_code ec;
  for (fs::directory_iterator it(PathFromUtf8(folder_), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != kInfoExt) continue;
    RecoveryCopy copy;
    copy.id = PathToUtf8(p.stem());
    // The session's own id is ruled out first, so its own copy is never offered to it.
    if (copy.id == id_ || IsHeld(FileOf(copy.id, kLockExt))) continue;
    copy.copyPath = FileOf(copy.id, kCopyExt);
    std::string info;
    if (ReadWholeFile(PathToUtf8(p), info, 1 << 20) != ReadResult::Ok) continue;
    std::error_code timeEc;
    copy.written = fs::last_write_time(PathFromUtf8(copy.copyPath), timeEc);
    if (timeEc) continue;  // no copy beside its info
    copy.projectPath = ValueOf(info, "Path");
    copy.title = ValueOf(info, "Title");
    out.push_back(std::move(copy));
  }
  std::sort(out.begin(), out.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
    return a.written != b.written ? a.written > b.written : a.id < b.id;
  });
  return out;
}

bool CRecoveryStore::Delete(const std::string& folder, const RecoveryCopy& copy) {
  std::error_code ec;
  bool ok = true;
  for (const char* ext : {kCopyExt, kInfoExt, kLockExt}) {
    // Removing a file that is not there is no error, so a partly deleted set still counts as
    // success; after a real failure the remaining files are still tried.
    fs::remove(PathFromUtf8(JoinPath(folder, copy.id + ext)), ec);
    ok = ok && !ec;
  }
  return ok;
}

// Takes over a copy from this store's own folder by renaming its files to this session's id, so
// that later calls to Write replace it and Discard removes it.
bool CRecoveryStore::Adopt(const RecoveryCopy& copy) {
  // The lock has to be held before the rename, since from then on only this session's lock marks
  // the files as in use.
  if (!HoldLock()) return false;
  std::error_code ec;
  fs::rename(PathFromUtf8(FileOf(copy.id, kCopyExt)), PathFromUtf8(FileOf(id_, kCopyExt)), ec);
  // If the copy cannot be moved, the old session's files remain under their old names and can be
  // found again.
  if (ec) return false;
  fs::rename(PathFromUtf8(FileOf(copy.id, kInfoExt)), PathFromUtf8(FileOf(id_, kInfoExt)), ec);
  fs::remove(PathFromUtf8(FileOf(copy.id, kLockExt)), ec);
  hasCopy_ = true;
  return true;
}

}  // namespace pelio
