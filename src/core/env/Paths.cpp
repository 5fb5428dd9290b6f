/*
 * Handles paths as UTF-8 text and converts them to std::filesystem paths where the disk is asked
 * or a path is normalized. The splitting helpers share one search for the last separator, so they
 * agree on where the file name begins. The existence checks pass an error code, so a failed lookup
 * reads as "no" rather than throwing a filesystem error. SamePath holds the platform's rule for
 * comparing text; SameFile and IsSameOrInside apply it after normalizing or resolving their
 * arguments.
 */
#include "env/Paths.h"

#include <system_error>
#include <vector>

#include "env/StringUtil.h"

#ifdef _WIN32
#include "env/WindowsApi.h"
#else
#include <unistd.h>
#endif

namespace pelio {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kFolderNameForbidden = "\\/*:?\"<>|";
}  // namespace

bool IsForbiddenInFolderName(char32_t c) {
  // The range test must come before the cast: U+013A cut down to one byte is 0x3A, the colon, and
  // would be refused wrongly.
  return c < 0x80 && kFolderNameForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

// Searching bytes is enough for UTF-8, because the bytes of a multi-byte character are 0x80 or
// above and cannot equal one of these ASCII characters.
bool HasForbiddenFolderNameCharacter(std::string_view name) {
  return name.find_first_of(kFolderNameForbidden) != std::string_view::npos;
}

bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

namespace {

size_t LastSeparator(std::string_view path) {
  for (size_t i = path.size(); i-- > 0;)
    if (IsPathSeparator(path[i])) return i;
  return std::string_view::npos;
}

}  // namespace

std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (!IsPathSeparator(out.back())) out += kPathSeparator;
  out += b;
  return out;
}

std::string FolderOf(std::string_view path) {
  size_t pos = LastSeparator(path);
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos));
}

std::string FileNameOf(std::string_view path) {
  size_t pos = LastSeparator(path);
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string FileTitleOf(std::string_view path) {
  std::string name = FileNameOf(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Splitting off the file name first keeps a dot in a folder name from counting. "a.tar.gz" gives
// ".gz", and ".profile" is all extension, which leaves FileTitleOf empty.
std::string ExtensionOf(std::string_view path) {
  std::string name = FileNameOf(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

fs::path PathFromUtf8(std::string_view utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string PathToUtf8(const fs::path& p) {
  std::u8string u8 = p.u8string();
  return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

bool NamesNoFile(const std::string& path) {
  // The system reads a path up to its first NUL: one with a NUL inside would name another
  // file, the part before it.
  return path.empty() || path.find('\0') != std::string::npos;
}

bool PathExists(const std::string& path) {
  if (NamesNoFile(path)) return false;
  std::error_code ec;
  // A dangling link still is something at that path, as the platform reports it.
  return fs::exists(fs::symlink_status(PathFromUtf8(path), ec));
}

bool TargetExists(const std::string& path) {
  if (NamesNoFile(path)) return false;
  std::error_code ec;
  return fs::exists(PathFromUtf8(path), ec);
}

bool DirectoryExists(const std::string& path) {
  if (NamesNoFile(path)) return false;
  std::error_code ec;
  return fs::is_directory(PathFromUtf8(path), ec);
}

// Works from the deepest folder up to the first existing one, then creates on the way back. On
// Linux, with nothing there yet, "a/ b /c" recurses with "a/ b ", gets it back as "a/b" and
// becomes "a/b/c". A path that already exists returns early with its blanks untouched.
bool CreateFolderTree(std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;

  size_t pos = LastSeparator(path);
  std::string rebuilt;
  if (pos == std::string::npos) {
    // A single relative component: its parent is the current folder.
    rebuilt = TrimBlanks(path);
    if (rebuilt.empty()) return false;
  } else {
    std::string parent = path.substr(0, pos);
    // An empty parent before a leading separator is the root, which exists.
    if (!parent.empty() && !CreateFolderTree(parent)) return false;
    rebuilt = parent + kPathSeparator + TrimBlanks(std::string_view(path).substr(pos + 1));
  }
  // Stored before the creation is tried, so the caller sees the trimmed path even if that step
  // fails; a failing parent leaves path unchanged.
  path = rebuilt;

  std::error_code ec;
  fs::create_directory(PathFromUtf8(path), ec);
  // Already there (a trailing separator, or made meanwhile) counts as created.
  return DirectoryExists(path);
}

namespace {

std::string ReadProgramPath() {
#ifdef _WIN32
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A result that fills the buffer may be cut off, so only a shorter one is accepted; otherwise
    // the buffer doubles, from 260 up to 33280 characters.
    if (n < buf.size()) return PathToUtf8(fs::path(std::wstring(buf.data(), n)));
    if (buf.size() >= 32768) return {};
    buf.resize(buf.size() * 2);
  }
#else
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    // readlink cuts silently and adds no NUL, so the length comes from n, and a full buffer means
    // another try with twice the room, up to 1 MiB.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    if (buf.size() >= (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
#endif
}

}  // namespace

const std::string& GetProgramPath() {
  static const std::string path = ReadProgramPath();
  return path;
}

const std::string& GetProgramFolder() {
  static const std::string folder = FolderOf(GetProgramPath());
  return folder;
}

bool SamePath(std::string_view a, std::string_view b) {
#ifdef _WIN32
  return EqualsNoCase(a, b);
#else
  return a == b;
#endif
}

// Must fold case just as SamePath does, or an index keyed by this text would disagree with it.
std::string SamePathKey(std::string_view path) {
#ifdef _WIN32
  return ToLowerAscii(path);
#else
  return std::string(path);
#endif
}

namespace {
// Works on the text alone, so it also serves paths that do not exist: "a/./b/../c/" becomes "a/c".
// A lone root separator is kept.
std::string ComparableForm(const std::string& path) {
  std::string s = PathToUtf8(PathFromUtf8(path).lexically_normal());
  while (s.size() > 1 && IsPathSeparator(s.back())) s.pop_back();
  return s;
}
}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (SamePath(ComparableForm(a), ComparableForm(b))) return true;
  std::error_code ec;
  // Reached when the texts differ, for instance through a link. A missing file sets ec, which
  // counts as different.
  return fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec) && !ec;
}

std::string RealPathOf(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(PathFromUtf8(path), ec), ec);
  if (ec) return {};
  std::string s = PathToUtf8(real);
  while (s.size() > 1 && IsPathSeparator(s.back()) && !(s.size() == 3 && s[1] == ':')) s.pop_back();
  return s;
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
  const std::string p = RealPathOf(path), f = RealPathOf(folder);
  if (p.empty() || f.empty()) return false;
  if (SamePath(p, f)) return true;
  // The closing separator keeps "/home/ab" from passing as inside "/home/a". A root folder already
  // ends with one, and a second would match nothing.
  const std::string prefix = IsPathSeparator(f.back()) ? f : f + kPathSeparator;
  return p.size() > prefix.size() && SamePath(std::string_view(p).substr(0, prefix.size()), prefix);
}

}  // namespace pelio
