#pragma once
// The Pack command: generates the scene afresh into a temporary folder and puts it into
// one cabinet file, a one-click install package (.cip, with Setup.ini) or a plain .cab.
#include <string>

namespace pelio {

class CPelioSceneDoc;
class IUserPrompt;

// The whole Pack flow: asks for the package file, builds it, shows the outcome.
bool PackScene(CPelioSceneDoc& doc, IUserPrompt& prompt);

// Writes folderWithSeparator + "Setup.ini" from the installer template with the scene
// name filled in. On failure shows its own message and returns false.
bool WriteSetupIni(const CPelioSceneDoc& doc, const std::string& folderWithSeparator, IUserPrompt& prompt);

// The system's temporary directory, where Pack makes a private folder of its own for the
// scene it packs.
std::string GetPackTempRoot();

}  // namespace pelio
