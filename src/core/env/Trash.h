#pragma once
// The desktop's trash: the freedesktop.org trash on Linux, the Recycle Bin on Windows.
#include <string>

namespace pelio {

// Moves a file or folder to the trash. False, leaving it where it was, when the trash
// cannot take it; it is never deleted instead.
bool MoveToTrash(const std::string& path);

#ifndef _WIN32
// The home trash folder: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
std::string GetHomeTrashFolder();
#endif

}  // namespace pelio
