// pelioscene-cli render: the steps of play drawn as the client shows them, written as an
// animated GIF or as one PNG file a step.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Command.h"
#include "PlayTarget.h"
#include "env/FileOps.h"
#include "env/Guid.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "generation/player/ScenePlayer.h"
#include "render/RenderedPlay.h"
#include "render/ScenePictures.h"
#include "res/Strings.h"

namespace {

using pelio::CScenePlayer;
using pelio::FillIn;
using pelio::cli::PrintError;
namespace render = pelio::render;

// Far beyond any chat window; a step's picture of this size still fits in memory.
constexpr long long kMaxWindowSide = 8192;

bool IsGifPath(const std::string& out) {
  return pelio::EndsWithNoCase(out, ".gif");
}

// A new folder, or an empty one: files of an earlier render are never mixed in or lost.
bool PrepareFolder(std::string& folder) {
  while (folder.size() > 1 && pelio::IsPathSeparator(folder.back())) folder.pop_back();
  std::error_code ec;
  const auto path = pelio::PathFromUtf8(folder);
  if (std::filesystem::exists(path, ec)) {
    if (!std::filesystem::is_directory(path, ec) || !std::filesystem::is_empty(path, ec) || ec) {
      PrintError(FillIn(pelio::str::RenderOutputNotEmpty, folder));
      return false;
    }
    return true;
  }
  if (pelio::CreateFolderTree(folder)) return true;
  PrintError(FillIn(pelio::str::RenderOutputFailed, folder));
  return false;
}

// The GIF is written beside its place and moved there when complete, so a failed render
// leaves an older file of that name as it was.
int RenderGif(CScenePlayer& player, const render::CScenePictures& pictures, int width, int height,
              const CScenePlayer::ActionTiming& timing, const CScenePlayer::PlayOptions& options,
              const std::string& out) {
  std::string guid;
  if (!pelio::MakeGuidText(guid)) return PrintError(FillIn(pelio::str::RenderOutputFailed, out));
  const std::string part = out + "." + guid + ".part";
  render::CGifSink sink(part, timing.interval, timing.loops);
  render::CRenderedPlay rendered(player, pictures, width, height, timing.interval, sink);
  const bool played = player.Play(options, rendered);
  // Finished either way, so the file is closed before it is moved or removed.
  const bool closed = sink.Finish();
  const bool finished = played && closed;
  std::error_code ec;
  if (finished) std::filesystem::rename(pelio::PathFromUtf8(part), pelio::PathFromUtf8(out), ec);
  if (!finished || ec) {
    std::filesystem::remove(pelio::PathFromUtf8(part), ec);
    return PrintError(played ? FillIn(pelio::str::RenderOutputFailed, out) : player.LastError());
  }
  return 0;
}

int RenderPngs(CScenePlayer& player, const render::CScenePictures& pictures, int width, int height,
               const CScenePlayer::ActionTiming& timing, const CScenePlayer::PlayOptions& options,
               std::string out) {
  if (!PrepareFolder(out)) return 1;
  render::CPngFolderSink sink(out);
  render::CRenderedPlay rendered(player, pictures, width, height, timing.interval, sink);
  if (!player.Play(options, rendered)) return PrintError(player.LastError());
  return 0;
}

int RenderFolder(const std::string& folder, const pelio::cli::PlayArgs& args) {
  CScenePlayer player;
  if (!player.Load(folder)) return PrintError(player.LastError());
  double width = player.Script().initWinWidth, height = player.Script().initWinHeight;
  if (args.options.window) {
    width = static_cast<double>(args.options.window->first);
    height = static_cast<double>(args.options.window->second);
  }
  if (!(width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide) ||
      width != std::floor(width) || height != std::floor(height)) {
    PrintError(FillIn(pelio::str::RenderWindowOutOfRange,
                      CScenePlayer::FormatNumber(width) + "x" + CScenePlayer::FormatNumber(height),
                      std::to_string(kMaxWindowSide)));
    return 2;
  }
  render::CScenePictures pictures(render::FolderResolver(folder));
  std::string failed;
  if (!pictures.LoadAll(player.Images(), failed))
    return PrintError(FillIn(pelio::str::RenderPictureUnreadable, failed));
  // A missing action is left to the play, which names it; its frames then never come.
  CScenePlayer::ActionTiming timing{100, false};
  const long long action = args.options.action;
  if (action >= 0 && action < player.ActionCount()) {
    auto t = player.Timing(action);
    if (!t) return PrintError(player.LastError());
    timing = *t;
  }
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  if (IsGifPath(*args.out)) return RenderGif(player, pictures, w, h, timing, args.options, *args.out);
  return RenderPngs(player, pictures, w, h, timing, args.options, *args.out);
}

int Render(const std::vector<std::string>& args) {
  auto parsed = pelio::cli::ParsePlayArgs(args, true);
  if (!parsed) return pelio::cli::kBadUsage;
  return pelio::cli::WithSceneFolder(
      *parsed, [&](const std::string& folder) { return RenderFolder(folder, *parsed); });
}

pelio::cli::CommandRegistrar reg("render", &Render,
                                 {&pelio::str::RenderUsage,
                                  {&pelio::str::PlayHelpOptions, &pelio::str::RenderHelpOptions,
                                   &pelio::str::CliHelpSkipBad}});

}  // namespace
