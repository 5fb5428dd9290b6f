/*
 * Reads a whole file as raw bytes, then decodes them to UTF-8; a failed read and a failed decoding
 * each leave their own message in error and return nothing.
 */
#include "generation/player/SceneFileText.h"

#include "env/FileOps.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "res/Strings.h"

namespace pelio {

std::optional<std::string> ReadSceneFileText(const std::string& path, std::string& error) {
  std::string bytes;
  if (ReadResult r = ReadWholeFile(path, bytes); r != ReadResult::Ok) {
    error = ReadFailureMessage(r, path, kMaxTextFileBytes, str::PlayFileUnreadable);
    return std::nullopt;
  }
  auto text = DecodeFileText(bytes);
  if (!text) error = FillIn(str::PlayFileNotGb18030, path);
  return text;
}

}  // namespace pelio
