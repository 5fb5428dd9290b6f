#pragma once
// The commands that bring media into the project: file choosers, dropped files and the
// library's selected element. Each runs as one undo step. Made for one command and
// dropped after it.
#include <string>
#include <vector>

#include "model/ModelFwd.h"

namespace pelio {

class CPelioSceneDoc;
class IUserPrompt;

class CMediaCommands {
 public:
  explicit CMediaCommands(CPelioSceneDoc& doc);

  // Chooses a sound file for the current container (background, action or an image's).
  void AddSound();
  // Chooses pictures (or, with allKinds, pictures and sounds) for the current container.
  void AddFiles(bool allKinds);
  // Chooses files for the library only.
  void ImportToLibrary(bool allKinds);
  // Dropped files: a project file among them opens instead and ends the drop (false);
  // media go into the library and, on the scene, into the current container.
  bool DropFiles(const std::vector<std::string>& files, bool onScene);
  // The library's selected element into the container (the current one, or the
  // background); nothing while that container is an action being previewed.
  void AddSelectedElementTo(CSceneContainer* container);

 private:
  bool CanImport() const;
  void ShowSoundCount(int sounds);

  CPelioSceneDoc& doc_;
  IUserPrompt* prompt_;
  CElementsLibrary* library_;
};

}  // namespace pelio
