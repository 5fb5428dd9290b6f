#pragma once
// What play and render share: their options, and the scene folder they run, which is the
// folder named or a project generated into a private temporary folder first.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "generation/player/ScenePlayer.h"

namespace pelio::cli {

struct PlayArgs {
  std::string target;  // a .psn project or a scene folder
  CScenePlayer::PlayOptions options;
  bool skipBad = false;
  std::optional<std::string> out;  // render's --out
};

// None for bad usage. --out is accepted (and required) only when takesOut.
std::optional<PlayArgs> ParsePlayArgs(const std::vector<std::string>& args, bool takesOut);

// fn's status for the scene folder of args.target; a project is generated exactly as
// generate would into a temporary folder that is removed afterwards. 1 when the project
// cannot be read or generated (the message was printed).
int WithSceneFolder(const PlayArgs& args, const std::function<int(const std::string& folder)>& fn);

}  // namespace pelio::cli
