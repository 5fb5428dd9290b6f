#pragma once
// One loaded picture file: the decoded first frame used for all still drawing, the frame
// count, and the nominal size the file declares. Drawing is the editor's: it takes the
// pixels from GetPixels and the rectangles from DrawGeometry.h.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "imaging/DecodedPicture.h"
#include "imaging/ImageFormat.h"

namespace pelio {

class CGdipImage {
 public:
  CGdipImage() = default;
  CGdipImage(const CGdipImage&) = delete;
  CGdipImage& operator=(const CGdipImage&) = delete;

  // Decodes the file with the decoder its extension names (FormatFromPath); the file is
  // read once. False for any other extension and for a file that does not decode; the
  // picture is then released. May be called again to reload.
  bool Load(const std::string& path);
  // The same from bytes already in memory, with the format code given.
  bool LoadFromMemory(int format, std::span<const std::uint8_t> bytes);
  // The program's own bitmap with that id (embedded as template "BMP" id), format 0.
  bool LoadBitmapResource(int id);
  void Release();

  bool IsValid() const { return picture_.has_value(); }
  // The nominal size when the file declares one, else the decoded size; 0 when not valid.
  int GetWidth() const;
  int GetHeight() const;
  int GetDecodedWidth() const { return picture_ ? picture_->width : 0; }
  int GetDecodedHeight() const { return picture_ ? picture_->height : 0; }
  int GetFormat() const { return format_; }
  // More than one frame in the file.
  bool IsAnimated() const { return GetFrameCount() > 1; }
  int GetFrameCount() const { return picture_ ? picture_->FrameCount() : 0; }
  // The first frame, GetDecodedWidth x GetDecodedHeight pixels laid out as DecodedPicture
  // says (RGBA, straight alpha); null when not valid.
  const std::uint8_t* GetPixels() const;

 private:
  std::optional<DecodedPicture> picture_;
  int format_ = kFormatUnknown;
};

}  // namespace pelio
