#include "env/Trash.h"

#include <filesystem>
#include <system_error>

#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/SystemEnv.h"

#ifdef _WIN32
#include "env/WindowsApi.h"
// windows.h first: shellapi.h relies on its types.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#endif

namespace pelio {

namespace fs = std::filesystem;

#ifdef _WIN32

bool MoveToTrash(const std::string& path) {
  std::error_code ec;
  fs::path full = fs::absolute(PathFromUtf8(path), ec);
  if (ec || !PathExists(path)) return false;
  std::wstring from = full.wstring();
  from.push_back(L'\0');  // the list ends with a second NUL
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // Where a drive has no Recycle Bin the shell would delete for good; the nuke warning
  // lets the user refuse that instead of losing the files silently.
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_NOERRORUI | FOF_SILENT;
  return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

#else

namespace {

// Path values in .trashinfo files are URL-escaped bytes.
std::string EscapeTrashPath(std::string_view path) {
  std::string out;
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain)
      out += static_cast<char>(c);
    else
      out += Format("%%%02X", c);
  }
  return out;
}

std::string NowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

// A folder of ours: created with mode 0700 when missing, never a link.
bool EnsurePrivateDir(const std::string& dir, bool checkOwner) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return !checkOwner || st.st_uid == getuid();
}

bool EnsureTrashDirs(const std::string& trash, bool checkOwner) {
  std::error_code ec;
  fs::create_directories(FolderOf(trash), ec);
  return EnsurePrivateDir(trash, checkOwner) && EnsurePrivateDir(trash + "/files", false) &&
         EnsurePrivateDir(trash + "/info", false);
}

enum class TrashResult { Done, OtherDevice, Failed };

// Reserves a unique name through its .trashinfo file (created exclusively), then moves
// the entry into files/ under that name.
TrashResult TrashInto(const std::string& trash, const std::string& source, const std::string& infoPath) {
  const std::string name = FileNameOf(source);
  size_t dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  const std::string stem = name.substr(0, dot), ext = name.substr(dot);
  const std::string info =
      "[Trash Info]\nPath=" + EscapeTrashPath(infoPath) + "\nDeletionDate=" + NowText() + "\n";

  for (int i = 1; i < 10000; ++i) {
    std::string candidate = i == 1 ? name : stem + "." + std::to_string(i) + ext;
    std::string infoFile = trash + "/info/" + candidate + ".trashinfo";
    std::string target = trash + "/files/" + candidate;
    int fd = open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return TrashResult::Failed;
    }
    struct stat st {};
    if (lstat(target.c_str(), &st) == 0) {
      close(fd);
      unlink(infoFile.c_str());
      continue;
    }
    bool written = write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
    written = (close(fd) == 0) && written;
    if (!written) {
      unlink(infoFile.c_str());
      return TrashResult::Failed;
    }
    if (rename(source.c_str(), target.c_str()) != 0) {
      int err = errno;
      unlink(infoFile.c_str());
      return err == EXDEV ? TrashResult::OtherDevice : TrashResult::Failed;
    }
    return TrashResult::Done;
  }
  return TrashResult::Failed;
}

// The top folder of the file system holding path: the last ancestor on the same device.
std::string MountTopOf(const std::string& path, dev_t dev) {
  std::string top = FolderOf(path);
  if (top.empty()) return "/";
  for (;;) {
    std::string up = FolderOf(top);
    if (up.empty()) up = "/";
    struct stat st {};
    if (up == top || stat(up.c_str(), &st) != 0 || st.st_dev != dev) return top;
    top = up;
  }
}

// The trash of another file system: $top/.Trash/$uid when the administrator made a
// sticky .Trash there, else $top/.Trash-$uid.
TrashResult TrashOnItsDevice(const std::string& source, dev_t dev) {
  const std::string top = MountTopOf(source, dev);
  const std::string base = top == "/" ? std::string() : top;
  const std::string uid = std::to_string(getuid());
  std::string trash;
  struct stat st {};
  std::string shared = base + "/.Trash";
  if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
      EnsureTrashDirs(shared + "/" + uid, true))
    trash = shared + "/" + uid;
  else if (EnsureTrashDirs(base + "/.Trash-" + uid, true))
    trash = base + "/.Trash-" + uid;
  else
    return TrashResult::Failed;
  // Paths in a file system's own trash are relative to its top folder.
  return TrashInto(trash, source, source.substr(base.size() + 1));
}

}  // namespace

std::string GetHomeTrashFolder() {
  std::string data = GetEnvText("XDG_DATA_HOME");
  if (data.empty() || data[0] != '/') {
    std::string home = GetHomeFolder();
    if (home.empty()) return {};
    data = JoinPath(home, ".local/share");
  }
  return JoinPath(data, "Trash");
}

bool MoveToTrash(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // Absolute and tidy, but links are not followed: a link is trashed as a link.
  std::string source = PathToUtf8(fs::absolute(PathFromUtf8(path), ec).lexically_normal());
  if (ec) return false;
  while (source.size() > 1 && source.back() == '/') source.pop_back();
  struct stat st {};
  if (source == "/" || lstat(source.c_str(), &st) != 0) return false;

  const std::string home = GetHomeTrashFolder();
  struct stat hs {};
  if (home.empty() || !EnsureTrashDirs(home, false) || stat((home + "/files").c_str(), &hs) != 0)
    return false;
  if (hs.st_dev == st.st_dev) {
    TrashResult r = TrashInto(home, source, source);
    if (r != TrashResult::OtherDevice) return r == TrashResult::Done;
  }
  // Never copied across file systems, and never deleted when no trash will take it.
  return TrashOnItsDevice(source, st.st_dev) == TrashResult::Done;
}

#endif

}  // namespace pelio
