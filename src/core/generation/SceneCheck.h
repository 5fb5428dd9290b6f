#pragma once
// The scene check: what would go wrong or surprise when the client shows the generated
// scene. The CLI's check command prints it, the editor lists it and asks before Generate
// and Pack when it finds errors.
#include <cstdint>
#include <string>
#include <vector>

namespace pelio {

class CPelioSceneDoc;
class CSceneObject;
class IUserPrompt;

enum class FindingSeverity {
  Error,    // the scene will not work as generated
  Warning,  // it works, but probably not as meant
  Note,     // worth knowing, nothing wrong
};

struct SceneFinding {
  FindingSeverity severity = FindingSeverity::Note;
  // The image, action, element or scene information concerned; null for the whole scene.
  const CSceneObject* object = nullptr;
  std::string message;
};

// Media in use beyond this many bytes in all make a package that the client may refuse.
inline constexpr std::uint64_t kLargeSceneMediaBytes = 10ull * 1024 * 1024;

// Every finding for the open project: scene name first, then the background, the actions
// in order, then the library. Reads the model and the files on disk; changes nothing.
std::vector<SceneFinding> CheckScene(const CPelioSceneDoc& doc);

bool HasErrors(const std::vector<SceneFinding>& findings);

// Makes the finding's object the current one: an element the library's selection, any
// other object the document's; nothing for a finding about the whole scene.
void SelectFindingObject(CPelioSceneDoc& doc, const SceneFinding& finding);

// Before Generate and Pack: runs the check and, when it finds errors, lists them and asks
// whether to go on. True to go on.
bool ConfirmSceneCheck(const CPelioSceneDoc& doc, IUserPrompt& prompt);

}  // namespace pelio
