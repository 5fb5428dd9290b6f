/*
 * Supplies the picture loader that CReadAhead runs on its own threads or the reader's.
 */
#include "imaging/PictureReadAhead.h"

#include "imaging/GdipImage.h"

namespace pelio {

namespace {

// Each call fills a picture of its own, so concurrent loads share none.
std::shared_ptr<CGdipImage> LoadPicture(const std::string& path) {
  auto picture = std::make_shared<CGdipImage>();
  if (!picture->Load(path)) return nullptr;
  return picture;
}

}  // namespace

CPictureReadAhead::CPictureReadAhead(std::vector<std::string> paths, int threads)
    : CReadAhead(std::move(paths), LoadPicture, threads) {}

}  // namespace pelio
