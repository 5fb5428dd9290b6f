#pragma once
// Path text helpers and folder operations. Paths are UTF-8 text with the platform's own
// separator: "/" on Linux; "\" on Windows, where "/" is accepted as well.
#include <filesystem>
#include <string>
#include <string_view>

namespace pelio {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

bool IsPathSeparator(char c);

// The characters no folder or file name may hold on the client's platform: \ / * : ? " < > |
// (a scene name becomes a folder of the client).
bool IsForbiddenInFolderName(char32_t c);
bool HasForbiddenFolderNameCharacter(std::string_view name);

// a + separator + b, without doubling a separator that a already ends with; b alone when
// a is empty.
std::string JoinPath(std::string_view a, std::string_view b);

// Text before the last separator; empty when there is none.
std::string FolderOf(std::string_view path);
// Text after the last separator; the whole path when there is none.
std::string FileNameOf(std::string_view path);
// FileNameOf without its extension.
std::string FileTitleOf(std::string_view path);
// From the last "." of the file name to the end, dot included, case kept; empty when the
// file name has no ".".
std::string ExtensionOf(std::string_view path);

// Conversions between our UTF-8 text and the standard library's paths (which use the
// ANSI code page for narrow text on Windows).
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& p);

// Whether two path texts name the same file as the platform compares names: letter case
// ignored on Windows, counted elsewhere (on Linux A.gif and a.gif are two files).
bool SamePath(std::string_view a, std::string_view b);
// A text that two paths share exactly when SamePath holds for them, to index files by path.
std::string SamePathKey(std::string_view path);
// SamePath after normalizing both (".", "..", trailing separators), or both naming one
// existing file or folder by different routes: what must hold before copying a file onto
// a path or refusing a folder as its own target.
bool SameFile(const std::string& a, const std::string& b);

// The real path: absolute, every link and "." or ".." resolved. Parts at the end that do
// not exist yet are kept as written. Empty when the path cannot be resolved.
std::string RealPathOf(const std::string& path);
// Whether path lies in folder or is folder itself, comparing real paths.
bool IsSameOrInside(const std::string& path, const std::string& folder);

// Whether path cannot name a file at all: it is empty or holds a NUL byte. The checks below
// and the whole-file reads answer "nothing there" for such a path.
bool NamesNoFile(const std::string& path);
bool PathExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Whether something is at path once links are followed: a dangling link is nothing.
bool TargetExists(const std::string& path);

// Creates path with every missing parent. The blanks around each created component are
// trimmed and the rebuilt path is written back into path, which callers go on using.
bool CreateFolderTree(std::string& path);

// Full path of the running program file and its folder, computed once; empty when the
// platform cannot tell.
const std::string& GetProgramPath();
const std::string& GetProgramFolder();

}  // namespace pelio
