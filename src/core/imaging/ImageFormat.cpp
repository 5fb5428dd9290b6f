#include "imaging/ImageFormat.h"

#include <filesystem>
#include <fstream>

#include "env/StringUtil.h"

namespace pelio {

int FormatFromPath(std::string_view path) {
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return kFormatUnknown;
  std::string_view ext = path.substr(dot);
  if (EqualsNoCase(ext, ".bmp")) return kFormatBmp;
  if (EqualsNoCase(ext, ".jpg") || EqualsNoCase(ext, ".jpeg")) return kFormatJpeg;
  if (EqualsNoCase(ext, ".gif")) return kFormatGif;
  return kFormatUnknown;
}

std::optional<std::vector<std::uint8_t>> ReadPictureFile(const std::string& path) {
  const std::filesystem::path p(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxPictureFileBytes) return std::nullopt;
  in.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

}  // namespace pelio
