#pragma once
// Whole-file reads and atomic writes, and the deletions the Generate and Pack flows use.
#include <string>
#include <string_view>

namespace pelio {

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file into out (emptied first). Missing only when nothing is at path.
ReadResult ReadWholeFile(const std::string& path, std::string& out);

// Writes bytes to a temporary file in the same folder, flushes it and renames it over
// path, so a crash or a full disk never leaves a truncated file. Missing parent folders
// are created; an existing file keeps its permissions.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Deletes a file, or a folder with its contents, for good. False when nothing is there
// or something could not be removed.
bool DeletePath(const std::string& path);

// Whether a file name matches a wildcard pattern ("*" any run, "?" one character),
// ignoring ASCII letter case; "*.*" matches every name, as on the original platform.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Deletes every entry (file or folder) of folder whose name matches pattern; a leading
// path separator in the pattern is allowed. Sound files ("*.mp3", "*.wav", any case) go
// to the desktop's trash so the user can get them back; every other pattern deletes for
// good. Nothing matching is success; false when the folder cannot be listed or an entry
// could not be deleted or trashed (it is then never deleted instead).
bool DeleteMatching(const std::string& folder, std::string_view pattern);

}  // namespace pelio
