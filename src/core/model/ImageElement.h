#pragma once
// A picture of the elements library. The decoded picture comes with the imaging area;
// until it is loaded the element carries the size it was given.
#include <memory>

#include "model/Element.h"

namespace pelio {

class CGdipImage;

class CImageElement : public CElement {
 public:
  CImageElement(ISceneHost* host, CElementsLibrary* library);

  void ReleaseContent() override;
  // Decodes the picture; on failure the previous picture stays.
  bool LoadFile(const std::string& path) override;
  // What LoadFile does after decoding, for a picture path decoded elsewhere (not null).
  void TakePicture(const std::string& path, std::shared_ptr<CGdipImage> picture);
  int GetDecodedWidth() const;
  int GetDecodedHeight() const;
  int GetFormat() const;
  bool IsAnimated() const;

  // Size of the picture in pixels; what a new scene image takes as its own size.
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetPictureSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  // The loaded picture, or none. Shared ownership only so that this header does not
  // need the imaging area's complete type.
  CGdipImage* GetPicture() const { return picture_.get(); }
  void SetPicture(std::shared_ptr<CGdipImage> picture) { picture_ = std::move(picture); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<CGdipImage> picture_;
};

}  // namespace pelio
