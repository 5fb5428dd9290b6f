#pragma once
// The text templates the program carries (new project, script, installer description).
#include <optional>
#include <string_view>

namespace pelio {

// Bytes of the template of the given type and id ("PSN" 157, "VBS" 156, "CIP" 167).
std::optional<std::string_view> FindTemplate(std::string_view type, int id);

}  // namespace pelio
