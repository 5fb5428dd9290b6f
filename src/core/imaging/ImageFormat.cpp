/*
 * Names a picture's format by its extension alone and reads files within the size limit.
 */
#include "imaging/ImageFormat.h"

#include "env/FileOps.h"
#include "env/StringUtil.h"

namespace pelio {

int FormatFromPath(std::string_view path) {
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return kFormatUnknown;
  // The dot may belong to a folder: "a.gif/pic" yields ".gif/pic", which matches nothing and so is
  // unknown.
  std::string_view ext = path.substr(dot);
  if (EqualsNoCase(ext, ".bmp")) return kFormatBmp;
  if (EqualsNoCase(ext, ".jpg") || EqualsNoCase(ext, ".jpeg")) return kFormatJpeg;
  if (EqualsNoCase(ext, ".gif")) return kFormatGif;
  return kFormatUnknown;
}

std::optional<ByteBuffer> ReadPictureFile(const std::string& path) {
  ByteBuffer bytes;
  if (ReadWholeFile(path, bytes, kMaxPictureFileBytes) != ReadResult::Ok || bytes.empty())
    return std::nullopt;
  return bytes;
}

}  // namespace pelio
