/*
 * Turns the arguments of play and render into PlayArgs and supplies the scene folder they work on.
 * ParsePlayArgs checks the options first; WithSceneFolder then passes a folder target straight to
 * the callback, or generates a temporary scene folder from a .psn project. That folder lasts only
 * for the callback, whose status becomes the command's.
 */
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
  // from_chars stops at the first character that does not fit, so the end test refuses "12a"; a
  // leading space or "+" fails outright.
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// "310x230"
std::optional<std::pair<long long, long long>> ParseWindow(std::string_view s) {
  auto x = s.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  // Splits at the first x: "310x230" gives 310 and 230, while "1x2x3" fails because "2x3" is no
  // whole number.
  auto w = ParseNumber(s.substr(0, x)), h = ParseNumber(s.substr(x + 1));
  if (!w || !h || *w < 0 || *h < 0) return std::nullopt;
  return std::make_pair(*w, *h);
}

}  // namespace

std::optional<PlayArgs> ParsePlayArgs(const std::vector<std::string>& args, bool takesOut) {
  // Without takesOut, --out is an unknown option and the command line is refused.
  auto line = takesOut
                  ? ParseCommandLine(args, {"--skip-bad"}, {"--action", "--window", "--ticks", "--out"}, 1)
                  : ParseCommandLine(args, {"--skip-bad"}, {"--action", "--window", "--ticks"}, 1);
  if (!line) return std::nullopt;
  PlayArgs parsed;
  parsed.target = line->words[0];
  parsed.skipBad = line->Has("--skip-bad");
  const std::string* action = line->Value("--action");
  // Unlike --window and --ticks, --action is required.
  if (!action) return std::nullopt;
  auto number = ParseNumber(*action);
  // -1 is the lowest action accepted; whether the scene has that action is not checked here.
  if (!number || *number < -1) return std::nullopt;
  parsed.options.action = *number;
  if (const std::string* window = line->Value("--window"))
    if (!(parsed.options.window = ParseWindow(*window))) return std::nullopt;
  if (const std::string* ticks = line->Value("--ticks"))
    if (!(parsed.options.ticks = ParseNumber(*ticks)) || *parsed.options.ticks < 0) return std::nullopt;
  if (takesOut) {
    const std::string* out = line->Value("--out");
    if (!out || out->empty()) return std::nullopt;
    parsed.out = *out;
  }
  return parsed;
}

int WithSceneFolder(const PlayArgs& args, const std::function<int(const std::string& folder)>& fn) {
  if (!EndsWithNoCase(args.target, ".psn")) return fn(args.target);
  CCliPrompt prompt;
  AnswerBadEntries(prompt, args.skipBad);
  CPelioSceneDoc doc;
  if (!OpenProjectForCli(doc, args.target, prompt)) return 1;
  std::string guid;
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec || !MakeGuidText(guid)) return PrintError(FillIn(str::CliPlayTempFailed, temp.string()));
  const std::string folder = JoinPath(PathToUtf8(temp), "PelioScenePlay-" + guid);
  // Stays 1 when the scene folder cannot be written, as fn is then not called.
  int status = 1;
  if (WriteSceneFolder(doc, folder, prompt, false)) status = fn(folder);
  // Runs after a failed write as well, to remove a folder that was only partly filled.
  if (PathExists(folder)) DeletePath(folder);
  return status;
}

}  // namespace pelio::cli
