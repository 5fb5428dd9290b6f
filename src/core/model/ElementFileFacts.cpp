/*
 * Queries the disk through error codes, so a failing file query is reported as missing or empty
 * facts rather than thrown.
 */
#include "model/ElementFileFacts.h"

#include <filesystem>
#include <system_error>

#include "env/Paths.h"
#include "imaging/SoundLength.h"
#include "model/Element.h"

namespace pelio {

bool ElementFilePresent(const CElement& element) {
  std::error_code ec;
  return std::filesystem::is_regular_file(PathFromUtf8(element.GetFileName()), ec);
}

ElementFileFacts ExamineElementFile(const CElement& element) {
  ElementFileFacts facts;
  std::error_code ec;
  const std::filesystem::path path = PathFromUtf8(element.GetFileName());
  if (!std::filesystem::is_regular_file(path, ec)) return facts;
  facts.present = true;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // On failure file_size returns the largest possible value, which must not reach the user as a
  // size.
  facts.bytes = ec ? 0 : size;
  if (element.IsSound()) facts.soundMs = SoundLengthOfFile(element.GetFileName());
  return facts;
}

}  // namespace pelio
