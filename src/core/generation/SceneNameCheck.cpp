/*
 * Judges a typed scene name in a fixed order: blank, forbidden characters, unusable text, existing
 * folder. The first objection decides verdict, message and icon, and the result carries the name
 * as far as it had been cleaned by then.
 */
#include "generation/SceneNameCheck.h"

#include <filesystem>
#include <system_error>

#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "res/Strings.h"

namespace pelio {

namespace {

bool IsFolder(const std::string& root, const std::string& name) {
  std::error_code ec;
  // The char8_t copies make the path constructor read the bytes as UTF-8 rather than in the
  // platform's narrow encoding. With the error code, a failed lookup answers false instead of
  // throwing.
  const std::u8string r(root.begin(), root.end()), n(name.begin(), name.end());
  return std::filesystem::is_directory(std::filesystem::path(r) / std::filesystem::path(n), ec);
}

}  // namespace

SceneNameCheck CheckNewSceneName(const std::string& root, const std::string& text) {
  SceneNameCheck out;
  out.name = TrimBlanks(text);
  if (out.name.empty()) {
    out.verdict = SceneNameVerdict::Empty;
    out.message = std::string(str::NameCheckEmpty);
    out.icon = MsgIcon::Information;
    return out;
  }
  if (out.name.front() == '.' || HasForbiddenFolderNameCharacter(out.name)) {
    out.verdict = SceneNameVerdict::BadCharacters;
    out.message = std::string(str::NameCheckBadChars);
    out.icon = MsgIcon::None;
    return out;
  }
  // Such a name would cut the folder's path short or break the files it is written into.
  if (HasControlCharacter(out.name) || !IsValidUtf8(out.name)) {
    out.verdict = SceneNameVerdict::BadCharacters;
    out.message = std::string(str::NameCheckNotText);
    out.icon = MsgIcon::None;
    return out;
  }
  // The first character is not a dot, so something always stays.
  while (out.name.back() == '.') out.name.pop_back();
  // Looked up only after the dots are gone, so "Show.." is reported as existing when "Show" does.
  if (IsFolder(root, out.name)) {
    out.verdict = SceneNameVerdict::AlreadyExists;
    out.message = std::string(str::NameCheckExists);
    out.icon = MsgIcon::Information;
    out.focusEdit = true;
  }
  return out;
}

bool IsSwallowedSceneNameChar(char32_t c) {
  return IsForbiddenInFolderName(c);
}

}  // namespace pelio
