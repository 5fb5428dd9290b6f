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
  return PathFromUtf8(path).is_absolute();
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
  return PathToUtf8(PathFromUtf8(JoinPath(folder_, written)).lexically_normal());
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
  const std::string again = PathToUtf8(PathFromUtf8(JoinPath(folder, storedText)).lexically_normal());
  return SamePath(again, path) ? storedText : path;
}

}  // namespace pelio
