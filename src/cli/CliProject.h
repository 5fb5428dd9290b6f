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

// The document of a command that reads a project and ends the process when done. It
// lives until the process ends, whose exit gives its memory back at once: destroying a
// project of a million objects one by one would take a good part of the command's time.
// The same document each call.
CPelioSceneDoc& CommandDocument();

// Opens the project at path into doc as the editor's Open does; the reader's messages go
// through prompt. False when it could not be read (its message was printed).
bool OpenProjectForCli(CPelioSceneDoc& doc, const std::string& path, IUserPrompt& prompt);

// Saves doc to path as the editor's Save does. False when it could not be written.
bool SaveProjectForCli(CPelioSceneDoc& doc, const std::string& path, IUserPrompt& prompt);

// The reader's "continue reading?" questions: answered Yes with --skip-bad (skip the
// entry), else No, followed by a line that names --skip-bad.
void AnswerBadEntries(CCliPrompt& prompt, bool skipBad);

}  // namespace pelio::cli
