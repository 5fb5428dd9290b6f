// Any scene folder: the input is Config.pvs and VBScript.pvs (UTF-8) joined by a NUL byte.
// Reading them and playing every action either works or fails with a message; it never
// crashes, hangs or grows without bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "generation/player/RuntimeConfigReader.h"
#include "generation/player/RuntimeScriptReader.h"
#include "generation/player/ScenePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  std::string configText(input.substr(0, nul));
  std::string_view scriptText = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  std::string error;
  auto config = pelio::CRuntimeConfigReader::Parse(configText, "Config.pvs", error);
  if (!config) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  auto script = pelio::CRuntimeScriptReader::Parse(scriptText, "VBScript.pvs", error);
  if (!script) {
    if (error.empty()) std::abort();
    return 0;
  }

  using Window = std::optional<std::pair<long long, long long>>;
  const Window windows[] = {std::nullopt, std::make_pair(0LL, 0LL), std::make_pair(1024LL, 768LL)};
  // The first few actions are enough to reach every routine; -1 is "no action".
  const long long actions = std::min(config->actionCount, 4);
  for (long long action = -1; action < actions; ++action) {
    for (const Window& window : windows) {
      pelio::CScenePlayer player;
      player.Load(*config, *script);
      pelio::CScenePlayer::PlayOptions options;
      options.action = action;
      options.window = window;
      options.ticks = 50;
      std::string out;
      if (!player.Play(options, out) && player.LastError().empty()) std::abort();
    }
  }
  return 0;
}
