#pragma once
// Reads what the client takes from Config.pvs to lay a scene out before its script runs:
// the window's background colour, every image (background images first, then each
// action's) with its id, visibility, position, size, stacking order, fill and file, in
// file order, and the number of actions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelio {

struct RuntimeImage {
  std::string id;  // as written; the script names the image's object by it
  bool visible = false;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  long long zIndex = 0;  // higher is drawn on top
  bool tile = false;     // tiled from its top-left corner, else stretched over its rectangle
  std::string source;    // SourcePath as written, relative to the scene folder
};

struct RuntimeConfig {
  std::vector<RuntimeImage> images;    // file order
  int actionCount = 0;                 // Action elements, numbered 0, 1, 2 ... by the client
  std::uint32_t backColor = 0xFFFFFF;  // BackGroupColor as 0xRRGGBB; white when unreadable
};

class CRuntimeConfigReader {
 public:
  // text is the file's content as UTF-8; name is the file named in messages.
  static std::optional<RuntimeConfig> Parse(std::string text, const std::string& name, std::string& error);
  // Reads the file (GB18030, as the generator writes it) and parses it.
  static std::optional<RuntimeConfig> ReadFile(const std::string& path, std::string& error);
};

}  // namespace pelio
