#include "document/MediaLocator.h"

#include <string_view>

#include "env/Paths.h"

namespace pelio {

namespace {

// The file name after the last separator of either platform: a project written on
// Windows names its media with "\" even when read elsewhere.
std::string BaseNameOf(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool IsAbsolutePath(const std::string& path) {
#ifdef _WIN32
  return PathFromUtf8(path).is_absolute();
#else
  return !path.empty() && path[0] == '/';
#endif
}

#ifndef _WIN32
// Whether path is plainly its own lexically normal form: no empty part (a doubled or
// trailing separator) and no part that begins with a dot (which takes in "." and "..", and
// some names that would need no change, for a simpler test).
bool IsPlainlyNormal(std::string_view path) {
  std::size_t i = !path.empty() && path[0] == '/' ? 1 : 0;
  bool partStarts = true;
  for (; i < path.size(); ++i) {
    const char c = path[i];
    if (partStarts && (c == '/' || c == '.')) return false;
    partStarts = c == '/';
  }
  return !partStarts;
}
#endif

// folder and relative joined, in lexically normal form; worked out through a path object
// only where the join is not plainly normal already, as it mostly is for each of the many
// media files of a project.
std::string NormalJoin(const std::string& folder, const std::string& relative) {
  std::string joined = JoinPath(folder, relative);
#ifndef _WIN32
  if (IsPlainlyNormal(joined)) return joined;
#endif
  return PathToUtf8(PathFromUtf8(joined).lexically_normal());
}

// path relative to folder when it lies inside it, else path itself.
std::string RelativeIfInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return path;
  const std::filesystem::path rel = PathFromUtf8(path).lexically_relative(PathFromUtf8(folder));
  const std::string text = PathToUtf8(rel);
  if (rel.empty() || text.rfind("..", 0) == 0) return path;
  return text;
}

}  // namespace

CMediaLocator::CMediaLocator(std::string projectFolder, std::map<std::string, std::string> substitutes)
    : folder_(std::move(projectFolder)), substitutes_(std::move(substitutes)) {}

std::string CMediaLocator::Resolve(const std::string& written) const {
  if (written.empty() || IsAbsolutePath(written) || folder_.empty()) return written;
  return NormalJoin(folder_, written);
}

std::optional<CMediaLocator::Located> CMediaLocator::Locate(const std::string& written) const {
  if (written.empty()) return std::nullopt;
  if (auto it = substitutes_.find(written); it != substitutes_.end() && TargetExists(it->second))
    return Located{it->second, RelativeIfInside(it->second, folder_), true};
  if (Located there = AtWrittenPlace(written); TargetExists(there.path)) return there;
  if (folder_.empty()) return std::nullopt;
  const std::string name = BaseNameOf(written);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  for (const std::string& text : {name, JoinPath("media", name)}) {
    const std::string candidate = JoinPath(folder_, text);
    if (TargetExists(candidate)) return Located{candidate, text, true};
  }
  return std::nullopt;
}

CMediaLocator::Located CMediaLocator::AtWrittenPlace(const std::string& written) const {
  std::string resolved = Resolve(written);
  std::string storedText = resolved == written ? std::string() : written;
  return Located{std::move(resolved), std::move(storedText), false};
}

std::optional<CMediaLocator::Located> CMediaLocator::AsWritten(const std::string& written) const {
  if (written.empty() || substitutes_.count(written) != 0) return std::nullopt;
  return AtWrittenPlace(written);
}

std::string CMediaLocator::TextToWrite(const std::string& storedText, const std::string& path,
                                       const std::string& folder) {
  if (storedText.empty() || storedText == path) return path;
  if (IsAbsolutePath(storedText)) return path;
  return SamePath(NormalJoin(folder, storedText), path) ? storedText : path;
}

}  // namespace pelio
