#pragma once
// The Pack command: generates the scene afresh into a temporary folder and puts it into
// one cabinet file, a one-click install package (.cip, with Setup.ini) or a plain .cab.
#include <optional>
#include <string>

namespace pelio {

class CPelioSceneDoc;
class IUserPrompt;

// The whole Pack flow: asks for the package file, builds it, shows the outcome.
bool PackScene(CPelioSceneDoc& doc, IUserPrompt& prompt);

// Pack's question: the package file, none when the user cancels.
std::optional<std::string> ChoosePackageFile(const CPelioSceneDoc& doc, IUserPrompt& prompt);

// Pack's work: the package built and the outcome shown. Like BuildScene it may run away
// from the thread that edits the project and stops when prompt.CancelRequested(); the
// package file is then, as on any failure, as it was.
bool WritePackage(CPelioSceneDoc& doc, IUserPrompt& prompt, const std::string& package);

// Writes folderWithSeparator + "Setup.ini" from the installer template with the scene
// name filled in. On failure shows its own message and returns false.
bool WriteSetupIni(const CPelioSceneDoc& doc, const std::string& folderWithSeparator, IUserPrompt& prompt);

// The system's temporary directory, where Pack makes a private folder of its own for the
// scene it packs.
std::string GetPackTempRoot();

}  // namespace pelio
