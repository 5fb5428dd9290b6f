#pragma once
// A media file of the elements library: a picture or a sound.
#include <memory>
#include <string>

#include "model/SceneObject.h"

namespace pelio {

class CElementsLibrary;
class CGdipImage;

class CElement : public CSceneObject {
 public:
  CElement(ISceneHost* host, CElementsLibrary* library, ObjectType type);

  CElementsLibrary* GetLibrary() const { return library_; }
  const std::string& GetFileName() const { return fileName_; }
  // Another file drops the text the project file had for the old one.
  void SetFileName(const std::string& path);
  // The path as the project file wrote it when that differs from the file used (relative
  // to the project's folder, or a file found elsewhere after the project moved); empty
  // when the file name itself is written.
  const std::string& GetFileText() const { return fileText_; }
  void AssignFileText(std::string text) { fileText_ = std::move(text); }

  // Assigns the host's next runtime identifier the first time it is needed.
  std::string GetRuntimeId();
  // Renewed before each generation.
  void AssignRuntimeId(const std::string& id) { runtimeId_ = id; }
  const std::string& PeekRuntimeId() const { return runtimeId_; }
  // The runtime identifier plus the extension of the file name (dot included), e.g. E000003.gif.
  std::string GetRuntimeFileName();

  // Drops what the element loaded (an image element's picture).
  virtual void ReleaseContent() {}
  // Loads the file; on success the element takes its path and its file title as name.
  virtual bool LoadFile(const std::string& path) = 0;
  // LoadFile, except that an image element takes decoded, when it is a picture, as what
  // decoding path gave (a reader that decoded it ahead).
  bool LoadOrTake(const std::string& path, std::shared_ptr<CGdipImage> decoded);
  // Copies the file into folder under its runtime file name; a deleted element and a
  // file already there under that name succeed without copying.
  virtual bool CopyToFolder(const std::string& folder);
  // Loads the file again (ElementReloaded), taking decoded as LoadOrTake does; on failure tells
  // the user and keeps the old content.
  bool Reload(std::shared_ptr<CGdipImage> decoded = nullptr);

  bool IsImage() const { return type_ == ObjectType::ImageElement; }
  bool IsSound() const { return type_ == ObjectType::SoundElement; }

 private:
  friend class CElementsLibrary;  // keeps indexedIn_

  CElementsLibrary* library_;
  // The library's index round this element was indexed by path in (0: never).
  mutable unsigned long long indexedIn_ = 0;
  std::string fileName_;
  std::string fileText_;
  std::string runtimeId_;
};

}  // namespace pelio
