#pragma once
// The text templates and bitmaps the program carries, found by type and id.
#include <optional>
#include <string_view>

namespace pelio {

struct TemplateId {
  std::string_view type;
  int id;
};

// What a new project starts from.
inline constexpr TemplateId kProjectTemplate{"PSN", 157};
// The scene's VBScript.pvs, filled in by the script writer.
inline constexpr TemplateId kScriptTemplate{"VBS", 156};
// The package's Setup.ini, with the scene's name put in.
inline constexpr TemplateId kSetupTemplate{"CIP", 167};
// The program's bitmaps go by this type and their own ids.
inline constexpr std::string_view kBitmapTemplateType = "BMP";

// Bytes of the template of the given type and id.
std::optional<std::string_view> FindTemplate(std::string_view type, int id);
inline std::optional<std::string_view> FindTemplate(const TemplateId& which) {
  return FindTemplate(which.type, which.id);
}

}  // namespace pelio
