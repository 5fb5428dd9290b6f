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

// The reader's "continue reading?" questions: answered Yes with --skip-bad (skip the
// entry), else No, followed by a line that names --skip-bad.
void AnswerBadEntries(CCliPrompt& prompt, bool skipBad);

}  // namespace pelio::cli
