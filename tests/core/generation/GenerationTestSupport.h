#pragma once
// Shared pieces of the generation suites: projects built through the model's API with
// real media files, the environment the client locator and the trash read, and the
// peers that check what was written.
#include <memory>
#include <string>

#include "core/env/ScopedEnv.h"
#include "document/PelioSceneDoc.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio::test {

// The keyframe of image at time t, made when missing (copying the one before it).
CKeyFrame* Key(CSceneImage* image, int t);
// Sets a keyframe's fields.
void Place(CKeyFrame* key, int left, int top, bool visible = true, bool animate = false, int hori = 0,
           int vert = 0);
// Makes the image show its container's time again after its keyframes were set.
void Refresh(CSceneImage* image);

// A small file standing for a media file.
std::string WriteMedia(const TempDir& dir, const std::string& name);

// Config.pvs text with its GUID value replaced by 32 "X".
std::string MaskGuid(std::string config);
// True when the GUID attribute holds 32 upper-case hexadecimal digits.
bool HasGoodGuid(const std::string& config);

// xmllint --noout on the file; true when it is accepted.
bool XmllintAccepts(const std::string& path);

// The environment of one test: no settings file, the client "installed" in clientDir (or
// not at all when empty), the trash and the system's temporary folder in folders of the
// test.
class CGenerationEnv {
 public:
  explicit CGenerationEnv(const std::string& clientDir);
  const TempDir& Dir() const { return dir_; }
  std::string TrashFiles() const;  // the trash's files folder

 private:
  TempDir dir_;
  ScopedEnv settings_;
  ScopedEnv client_;
  ScopedEnv wine_;
  ScopedEnv data_;
  ScopedEnv tmp_;
};

}  // namespace pelio::test
