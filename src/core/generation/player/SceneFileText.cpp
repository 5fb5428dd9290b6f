#include "generation/player/SceneFileText.h"

#include "env/FileOps.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "res/Strings.h"

namespace pelio {

std::optional<std::string> ReadSceneFileText(const std::string& path, std::string& error) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != ReadResult::Ok) {
    error = FillIn(str::PlayFileUnreadable, path);
    return std::nullopt;
  }
  auto text = Gb18030ToUtf8(bytes);
  if (!text) error = FillIn(str::PlayFileNotGb18030, path);
  return text;
}

}  // namespace pelio
