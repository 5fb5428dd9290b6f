// pelioscene-cli play: runs one action of a scene as the Pelio client runs it and prints
// every image after each step.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "document/PelioSceneDoc.h"
#include "env/FileOps.h"
#include "env/Guid.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "generation/SceneGenerator.h"
#include "generation/player/ScenePlayer.h"
#include "res/Strings.h"

namespace {

using pelio::CScenePlayer;

// Whole decimal number, nothing else.
std::optional<long long> ParseNumber(std::string_view s) {
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// "310x230"
std::optional<std::pair<long long, long long>> ParseWindow(std::string_view s) {
  auto x = s.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto w = ParseNumber(s.substr(0, x)), h = ParseNumber(s.substr(x + 1));
  if (!w || !h || *w < 0 || *h < 0) return std::nullopt;
  return std::make_pair(*w, *h);
}

int Usage() {
  std::fprintf(stderr, "%s\n", std::string(pelio::str::PlayUsage).c_str());
  return 2;
}

int PrintError(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return 1;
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

// Playing a project means generating it into a temporary folder first and playing that
// folder, so what is shown is exactly what a generated scene does.
int PlayProject(const std::string& project, const CScenePlayer::PlayOptions& options, bool skipBad) {
  pelio::cli::CCliPrompt prompt;
  if (skipBad) pelio::cli::AllowSkippingBadEntries(prompt);
  pelio::CPelioSceneDoc doc;
  if (!pelio::cli::OpenProjectForCli(doc, project, prompt)) return 1;
  std::string guid;
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec || !pelio::MakeGuidText(guid))
    return PrintError(pelio::FillIn(pelio::str::CliPlayTempFailed, temp.string()));
  const std::string folder = pelio::JoinPath(pelio::PathToUtf8(temp), "PelioScenePlay-" + guid);
  int status = 1;
  if (pelio::WriteSceneFolder(doc, folder, prompt, false)) status = PlayFolder(folder, options);
  if (pelio::PathExists(folder)) pelio::DeletePath(folder);
  return status;
}

int Play(const std::vector<std::string>& args) {
  std::optional<std::string> target;
  std::optional<long long> action;
  CScenePlayer::PlayOptions options;
  bool skipBad = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--action") {
      if (!hasValue || !(action = ParseNumber(args[++i])) || *action < -1) return Usage();
    } else if (a == "--window") {
      if (!hasValue || !(options.window = ParseWindow(args[++i]))) return Usage();
    } else if (a == "--ticks") {
      if (!hasValue || !(options.ticks = ParseNumber(args[++i])) || *options.ticks < 0) return Usage();
    } else if (a == "--skip-bad") {
      skipBad = true;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return Usage();
    } else if (!target) {
      target = a;
    } else {
      return Usage();
    }
  }
  if (!target || !action) return Usage();
  options.action = *action;
  if (pelio::EndsWithNoCase(*target, ".psn")) return PlayProject(*target, options, skipBad);
  return PlayFolder(*target, options);
}

pelio::cli::CommandRegistrar reg("play", &Play);

}  // namespace
