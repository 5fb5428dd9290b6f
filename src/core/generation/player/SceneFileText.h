#pragma once
// The text of one file of a generated scene folder, decoded from the code page it is
// written in.
#include <optional>
#include <string>

namespace pelio {

// The file's text as UTF-8; nothing, with error set, when it cannot be read or decoded.
std::optional<std::string> ReadSceneFileText(const std::string& path, std::string& error);

}  // namespace pelio
