#pragma once
// The pictures of one scene by the file name Config.pvs gives them, each decoded once
// with all its frames and converted once to QImages, so drawing a step never decodes.
#include <QImage>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generation/player/RuntimeConfigReader.h"
#include "imaging/ReadAheadThreads.h"

namespace pelio::render {

struct ScenePicture {
  std::vector<QImage> frames;  // at least one
  std::vector<int> delays;     // hundredths of a second, one per frame
  const QImage& FrameAt(double ms) const;
};

class CScenePictures {
 public:
  // Where the file of a SourcePath is: inside the scene folder, or the library file that
  // a generated folder would hold a copy of.
  using Resolver = std::function<std::string(const std::string& source)>;
  explicit CScenePictures(Resolver resolve) : resolve_(std::move(resolve)) {}

  // Loads every picture the images name and not loaded yet, decoded on at most threads
  // threads besides the caller's (kReadAheadAutomatic: as the processors allow). False when
  // one cannot be read or decoded; failed then names its file (the others are still loaded).
  bool LoadAll(const std::vector<RuntimeImage>& images, std::string& failed, int threads = kReadAheadAutomatic);
  // Null when the picture is not loaded (missing or undecodable).
  const ScenePicture* Find(const std::string& source) const;
  // Some loaded picture has more than one frame.
  bool HasAnimation() const;
  void Clear() { pictures_.clear(); }

 private:
  Resolver resolve_;
  // A picture that failed stays failed: it is not read again at every step.
  std::map<std::string, std::optional<ScenePicture>> pictures_;
};

// SourcePath taken relative to a generated scene folder.
CScenePictures::Resolver FolderResolver(const std::string& folder);

}  // namespace pelio::render
