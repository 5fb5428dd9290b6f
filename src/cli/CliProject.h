#pragma once
// Reading and writing a project for the CLI commands, through the core's project file
// code, with the answers of the common options.
#include <string>

namespace pelio {
class CPelioSceneDoc;
class IUserPrompt;
}  // namespace pelio

namespace pelio::cli {

class CCliPrompt;

// Opens the project at path into doc as the editor's Open does; the reader's messages go
// through prompt. False when it could not be read (its message was printed).
bool OpenProjectForCli(CPelioSceneDoc& doc, const std::string& path, IUserPrompt& prompt);

// Saves doc to path as the editor's Save does. False when it could not be written.
bool SaveProjectForCli(CPelioSceneDoc& doc, const std::string& path, IUserPrompt& prompt);

// --skip-bad: the reader's "continue reading?" questions are answered Yes.
void AllowSkippingBadEntries(CCliPrompt& prompt);

}  // namespace pelio::cli
