#pragma once
// VBScript.pvs: the script template with its placeholders filled from the project: the
// keyframe data, the per-action image statements and the background resize statements.
#include <optional>
#include <string>

namespace pelio {

class CPelioSceneDoc;
class IUserPrompt;

// The whole script for the open project (template bytes plus generated ASCII text);
// nothing when the template is missing.
std::optional<std::string> BuildScriptText(const CPelioSceneDoc& doc);

// Writes folder/VBScript.pvs (replacing it). On failure shows its own message and returns
// false.
bool WriteScriptFile(const CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt);

// WriteScriptFile without the message, which ShowScriptFailed shows.
bool SaveScriptFile(const CPelioSceneDoc& doc, const std::string& folder);
void ShowScriptFailed(IUserPrompt& prompt, const std::string& folder);

}  // namespace pelio
