#pragma once
// The decision behind the scene-name-exists dialog: whether a typed new scene name is
// usable under the scene root, the cleaned name to show back, and which message to show.
#include <string>
#include <string_view>

#include "env/UserPrompt.h"

namespace pelio {

enum class SceneNameVerdict {
  Ok,             // the dialog may close with the cleaned name
  Empty,          // nothing left after trimming blanks
  BadCharacters,  // starts with "." or holds a character a folder name cannot have
  AlreadyExists,  // root/name is already a folder
};

struct SceneNameCheck {
  SceneNameVerdict verdict = SceneNameVerdict::Ok;
  // The text to show in the edit box: trimmed, and without trailing dots once the
  // character check has passed.
  std::string name;
  // The message to show; empty for Ok.
  std::string message;
  MsgIcon icon = MsgIcon::None;
  // The edit box takes the focus after the message.
  bool focusEdit = false;
};

SceneNameCheck CheckNewSceneName(const std::string& root, const std::string& text);

// Characters the dialog swallows while it is open, so they never reach the edit box.
bool IsSwallowedSceneNameChar(char32_t c);

}  // namespace pelio
