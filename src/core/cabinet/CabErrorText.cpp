/*
 * Turns a cabinet writer's failure into the text shown to the user. CabErrorText picks the
 * template for an error code, and CabFailureText fills the caller's path into it and adds the
 * system's reason from the same writer. Both read state that the writer keeps until its next
 * failure or Create.
 */
#include "cabinet/CabErrorText.h"

#include "env/StringUtil.h"
#include "res/Strings.h"

namespace pelio {

std::string_view CabErrorText(ECabError error) {
  switch (error) {
    case ECabError::kBadDestination:
      return str::CabErrBadDestination;
    case ECabError::kCannotEnumerate:
      return str::CabErrCannotEnumerate;
    case ECabError::kCannotReadFile:
      return str::CabErrCannotReadFile;
    case ECabError::kNameNotEncodable:
      return str::CabErrNameNotEncodable;
    case ECabError::kNameTooLong:
      return str::CabErrNameTooLong;
    case ECabError::kTooManyFiles:
      return str::CabErrTooManyFiles;
    case ECabError::kFolderTooLarge:
      return str::CabErrFolderTooLarge;
    case ECabError::kCabinetTooLarge:
      return str::CabErrCabinetTooLarge;
    case ECabError::kNoFiles:
      return str::CabErrNoFiles;
    case ECabError::kFileChanged:
      return str::CabErrFileChanged;
    case ECabError::kCompressionFailed:
      return str::CabErrCompressionFailed;
    case ECabError::kCancelled:
      return str::CabErrCancelled;
    // These share the general write message below, so a caller should ask for a text only after a
    // failure: kNone gives that message too.
    case ECabError::kCannotWrite:
    case ECabError::kNotCreated:
    case ECabError::kNone:
      break;
  }
  return str::CabErrCannotWrite;
}

std::string CabFailureText(const CCabWriter& writer, const std::string& where) {
  std::string text = FillIn(CabErrorText(writer.LastError()), where);
  // Empty for failures that carry no system reason, and then no suffix is added.
  if (!writer.LastErrorReason().empty()) text += FillIn(str::CabSystemReason, writer.LastErrorReason());
  return text;
}

}  // namespace pelio
