#include "generation/StagedSceneFolder.h"

#include <filesystem>
#include <system_error>

#include "env/FileOps.h"
#include "env/Paths.h"

namespace pelio {

namespace fs = std::filesystem;

namespace {

// Scene names never start with a dot, so no scene can be called like this.
constexpr std::string_view kWorkPrefix = ".PelioScene-";

bool Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(PathFromUtf8(from), PathFromUtf8(to), ec);
  return !ec;
}

}  // namespace

CStagedSceneFolder::CStagedSceneFolder(const std::string& root) {
  work_ = CreatePrivateFolder(root, kWorkPrefix);
  if (work_.empty()) return;
  building_ = JoinPath(work_, "new");
  std::error_code ec;
  if (!fs::create_directory(PathFromUtf8(building_), ec) || ec) {
    DeletePath(work_);
    work_.clear();
    building_.clear();
  }
}

CStagedSceneFolder::~CStagedSceneFolder() {
  if (!work_.empty() && !keepWork_) DeletePath(work_);
}

CStagedSceneFolder::SwapResult CStagedSceneFolder::SwapIn(const std::string& target) {
  if (!Ok()) return SwapResult::NotSwapped;
  // A scene folder is readable by the client like any folder the user makes.
  SetDefaultFolderMode(building_);
  const bool replacing = PathExists(target);
  const std::string old = JoinPath(work_, "old");
  if (replacing && !Rename(target, old)) return SwapResult::NotSwapped;
  if (!Rename(building_, target)) {
    if (replacing) Rename(old, target);
    return SwapResult::NotSwapped;
  }
  if (DeletePath(work_)) {
    work_.clear();
    return SwapResult::Done;
  }
  keepWork_ = true;
  return SwapResult::OldLeftOver;
}

}  // namespace pelio
