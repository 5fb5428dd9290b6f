#pragma once
// The Generate command: turns the open project into a runtime scene folder under the
// client's scene directory (or a folder the user picks), and the folder writer that the
// Pack command reuses.
#include <optional>
#include <string>
#include <string_view>

namespace pelio {

class CPelioSceneDoc;
class CElement;
class CElementsLibrary;
class IUserPrompt;

// The whole Generate flow for the open project. root, when given, stands for the
// client's scene directory (the CLI's --root); otherwise the client locator finds it, or
// the user is asked for a folder. showSuccess is passed on to WriteSceneFolder. On
// success, writtenFolder (when given) receives the scene folder's path.
bool GenerateScene(CPelioSceneDoc& doc, IUserPrompt& prompt, bool showSuccess,
                   const std::optional<std::string>& root = std::nullopt,
                   std::string* writtenFolder = nullptr);

// Where Generate writes, once the user has answered every question about it.
struct SceneTarget {
  std::string root;    // the scene directory, by its real path
  std::string folder;  // the scene folder, a direct child of root
  bool replace = false;
};

// Generate's questions: the scene directory, and what to do when the scene folder exists
// (a rename changes the project's scene name). Nothing is written but a missing root.
std::optional<SceneTarget> ChooseSceneTarget(CPelioSceneDoc& doc, IUserPrompt& prompt,
                                             const std::optional<std::string>& root);

// Generate's work for a chosen target: the scene built beside it and moved there when
// complete. It changes nothing of the project but the runtime ids, so it may run away from
// the thread that edits it; it stops at the next file when prompt.CancelRequested(), and
// then, as on any failure, the target is as it was.
bool BuildScene(CPelioSceneDoc& doc, IUserPrompt& prompt, const SceneTarget& target, bool showSuccess);

// Writes a complete runtime scene into folder (created when missing): Config.pvs,
// VBScript.pvs, then a copy of every element in use, after giving every live element a
// fresh runtime id.
bool WriteSceneFolder(CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt, bool showSuccess);

// Whether name can be one folder name: well-formed UTF-8, not empty, not starting with
// ".", and free of \ / * : ? " < > | and of control characters.
bool IsUsableSceneFolderName(std::string_view name);

// A folder the user picked, without the one trailing separator a drive root carries
// ("C:\" -> "C:"); the file-system root "/" stays itself, since nothing would be left.
std::string WithoutTrailingSeparator(std::string folder);

}  // namespace pelio
