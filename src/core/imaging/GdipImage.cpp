/*
 * Loads a picture from a path, from memory or from an embedded bitmap, and answers size and pixel
 * queries from the single optional that holds the result. Each load releases the old picture
 * first, so a failure leaves the object invalid, not showing the earlier one.
 */
#include "imaging/GdipImage.h"

#include "imaging/Decoders.h"
#include "imaging/ImageFormat.h"
#include "res/Templates.h"

namespace pelio {

bool CGdipImage::Load(const std::string& path) {
  Release();
  format_ = FormatFromPath(path);
  if (format_ == kFormatUnknown) return false;
  auto bytes = ReadPictureFile(path);
  if (!bytes) return false;
  picture_ = DecodePicture(format_, *bytes, GifFrames::kFirst);
  return IsValid();
}

bool CGdipImage::LoadFromMemory(int format, std::span<const std::uint8_t> bytes) {
  Release();
  format_ = format;
  picture_ = DecodePicture(format_, bytes, GifFrames::kFirst);
  return IsValid();
}

bool CGdipImage::LoadBitmapResource(int id) {
  // The nominal size goes with the picture, so nothing of an earlier file survives.
  Release();
  format_ = kFormatBmp;
  auto bytes = FindTemplate(kBitmapTemplateType, id);
  if (!bytes) return false;
  picture_ = DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
  return IsValid();
}

void CGdipImage::Release() {
  // The format code stays, so after a release GetFormat still reports the last one set.
  picture_.reset();
}

int CGdipImage::GetWidth() const {
  if (!picture_) return 0;
  // Both nominal sides must be positive; otherwise width and height both fall back to the decoded
  // size.
  return picture_->HasNominalSize() ? picture_->nominalWidth : picture_->width;
}

int CGdipImage::GetHeight() const {
  if (!picture_) return 0;
  return picture_->HasNominalSize() ? picture_->nominalHeight : picture_->height;
}

const std::uint8_t* CGdipImage::GetPixels() const {
  return picture_ && !picture_->frames.empty() ? picture_->frames.front().data() : nullptr;
}

}  // namespace pelio
