#pragma once
// Reads what the client takes from Config.pvs to lay a scene out before its script runs:
// every image (background images first, then each action's) with its id, visibility,
// position and size, in file order, and the number of actions.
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
};

struct RuntimeConfig {
  std::vector<RuntimeImage> images;  // file order
  int actionCount = 0;               // Action elements, numbered 0, 1, 2 ... by the client
};

class CRuntimeConfigReader {
 public:
  // text is the file's content as UTF-8; name is the file named in messages.
  static std::optional<RuntimeConfig> Parse(std::string text, const std::string& name, std::string& error);
  // Reads the file (GB18030, as the generator writes it) and parses it.
  static std::optional<RuntimeConfig> ReadFile(const std::string& path, std::string& error);
};

}  // namespace pelio
