#pragma once
// Config.pvs: the runtime description of a scene that the Pelio client lays the scene out
// from (colours, images with their stacking order, sounds, the actions in order).
#include <optional>
#include <string>

namespace pelio {

class CPelioSceneDoc;
class IUserPrompt;

// Writes folder/Config.pvs (replacing it) from the open project. Resets the document's
// z-index counter for the file. On failure shows its own message and returns false.
bool WriteConfigFile(CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt);

// WriteConfigFile without the message, which ShowConfigFailed shows: for a writer that
// tells the user later, from the thread that talks to them.
bool SaveConfigFile(CPelioSceneDoc& doc, const std::string& folder);
void ShowConfigFailed(IUserPrompt& prompt, const std::string& folder);

// The file's text (GB18030) as WriteConfigFile would write it; nothing on a failure.
std::optional<std::string> BuildConfigText(CPelioSceneDoc& doc);

}  // namespace pelio
