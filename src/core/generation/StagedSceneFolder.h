#pragma once
// A scene folder built beside its final place and moved there only when complete, so that
// a failure or a full disk never leaves a half-written scene or a half-deleted old one.
#include <string>

namespace pelio {

class CStagedSceneFolder {
 public:
  // Makes a private work folder inside root (a real path); Ok() tells whether it could.
  explicit CStagedSceneFolder(const std::string& root);
  // Removes the work folder and whatever is still in it: the unfinished scene, or the old
  // one after a swap.
  ~CStagedSceneFolder();
  CStagedSceneFolder(const CStagedSceneFolder&) = delete;
  CStagedSceneFolder& operator=(const CStagedSceneFolder&) = delete;

  bool Ok() const { return !work_.empty(); }
  // Where the new scene is written.
  const std::string& Folder() const { return building_; }

  enum class SwapResult {
    Done,         // the new scene is at target
    NotSwapped,   // target (and the old scene in it) is as it was
    OldLeftOver,  // the new scene is at target; parts of the old one remain in LeftOver()
  };
  // Moves the new scene to target, a direct child of root. An existing target is a scene
  // folder that the caller has agreed to replace: it moves aside first and is deleted
  // after the new scene is in place.
  SwapResult SwapIn(const std::string& target);
  const std::string& LeftOver() const { return work_; }

 private:
  std::string work_;
  std::string building_;
  bool keepWork_ = false;
};

}  // namespace pelio
