// pelioscene-cli play: runs one action of a scene as the Pelio client runs it and prints
// every image after each step.
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "PlayTarget.h"
#include "generation/player/ScenePlayer.h"
#include "res/Strings.h"

namespace {

using pelio::CScenePlayer;
using pelio::cli::PrintError;

int Usage() {
  std::fprintf(stderr, "%s\n", std::string(pelio::str::PlayUsage).c_str());
  return 2;
}

int PlayFolder(const std::string& folder, const CScenePlayer::PlayOptions& options) {
  CScenePlayer player;
  if (!player.Load(folder)) return PrintError(player.LastError());
  std::string out;
  bool ok = player.Play(options, out);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  if (!ok) return PrintError(player.LastError());
  return 0;
}

int Play(const std::vector<std::string>& args) {
  auto parsed = pelio::cli::ParsePlayArgs(args, false);
  if (!parsed) return Usage();
  if (parsed->help) {
    std::printf("%s\n%s\n", std::string(pelio::str::PlayUsage).c_str(),
                std::string(pelio::str::PlayHelpOptions).c_str());
    return 0;
  }
  return pelio::cli::WithSceneFolder(
      *parsed, [&](const std::string& folder) { return PlayFolder(folder, parsed->options); });
}

pelio::cli::CommandRegistrar reg("play", &Play);

}  // namespace
