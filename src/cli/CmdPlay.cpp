// pelioscene-cli play: runs one action of a scene as the Pelio client runs it and prints
// every image after each step.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "PlayTarget.h"
#include "generation/player/ScenePlayer.h"
#include "res/Strings.h"

namespace {

using pelio::CScenePlayer;
using pelio::cli::PrintError;

int PlayFolder(const std::string& folder, const CScenePlayer::PlayOptions& options) {
  CScenePlayer player;
  if (!player.Load(folder)) return PrintError(player.LastError());
  // Written out step by step: a long play of many images is never held whole.
  const bool ok =
      player.Play(options, [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  std::fflush(stdout);
  if (!ok) return PrintError(player.LastError());
  return 0;
}

int Play(const std::vector<std::string>& args) {
  auto parsed = pelio::cli::ParsePlayArgs(args, false);
  if (!parsed) return pelio::cli::kBadUsage;
  return pelio::cli::WithSceneFolder(
      *parsed, [&](const std::string& folder) { return PlayFolder(folder, parsed->options); });
}

pelio::cli::CommandRegistrar reg("play", &Play,
                                 {&pelio::str::PlayUsage,
                                  {&pelio::str::PlayHelpOptions, &pelio::str::CliHelpSkipBad}});

}  // namespace
