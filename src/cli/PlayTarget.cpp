#include "PlayTarget.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "CliProject.h"
#include "CliPrompt.h"
#include "document/PelioSceneDoc.h"
#include "env/FileOps.h"
#include "env/Guid.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "generation/SceneGenerator.h"
#include "res/Strings.h"

namespace pelio::cli {

namespace {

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

}  // namespace

std::optional<PlayArgs> ParsePlayArgs(const std::vector<std::string>& args, bool takesOut) {
  PlayArgs parsed;
  std::optional<std::string> target;
  std::optional<long long> action;
  for (const std::string& a : args)
    if (a == "--help") {
      parsed.help = true;
      return parsed;
    }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--action") {
      if (!hasValue || !(action = ParseNumber(args[++i])) || *action < -1) return std::nullopt;
    } else if (a == "--window") {
      if (!hasValue || !(parsed.options.window = ParseWindow(args[++i]))) return std::nullopt;
    } else if (a == "--ticks") {
      if (!hasValue || !(parsed.options.ticks = ParseNumber(args[++i])) || *parsed.options.ticks < 0)
        return std::nullopt;
    } else if (a == "--out" && takesOut) {
      if (!hasValue || args[i + 1].empty()) return std::nullopt;
      parsed.out = args[++i];
    } else if (a == "--skip-bad") {
      parsed.skipBad = true;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return std::nullopt;
    } else if (!target) {
      target = a;
    } else {
      return std::nullopt;
    }
  }
  if (!target || !action || (takesOut && !parsed.out)) return std::nullopt;
  parsed.target = *target;
  parsed.options.action = *action;
  return parsed;
}

int WithSceneFolder(const PlayArgs& args, const std::function<int(const std::string& folder)>& fn) {
  if (!EndsWithNoCase(args.target, ".psn")) return fn(args.target);
  CCliPrompt prompt;
  if (args.skipBad) AllowSkippingBadEntries(prompt);
  CPelioSceneDoc doc;
  if (!OpenProjectForCli(doc, args.target, prompt)) return 1;
  std::string guid;
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec || !MakeGuidText(guid)) return PrintError(FillIn(str::CliPlayTempFailed, temp.string()));
  const std::string folder = JoinPath(PathToUtf8(temp), "PelioScenePlay-" + guid);
  int status = 1;
  if (WriteSceneFolder(doc, folder, prompt, false)) status = fn(folder);
  if (PathExists(folder)) DeletePath(folder);
  return status;
}

int PrintError(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return 1;
}

}  // namespace pelio::cli
