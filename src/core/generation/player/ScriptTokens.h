#pragma once
// Splits one line of the scene script into tokens. The language ignores letter case in
// names and keywords, so names come out folded to lower case. A comment (from an
// apostrophe on) ends the line; the scene script has no string literals.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelio {

struct ScriptToken {
  enum class Kind { Name, Number, Symbol };
  Kind kind = Kind::Symbol;
  std::string text;  // names lower-cased; symbols "(", ")", ",", ".", "=", "<>", "<", ">", "<=", ">=", "+",
                     // "-", "*", "/", "\\"
  std::string raw;   // the name as written, for messages
  double number = 0;
  bool integral = false;  // a number written without a fraction

  bool Is(std::string_view s) const { return kind != Kind::Number && text == s; }
};

// Nullopt when the line holds a character that no scene script statement uses.
std::optional<std::vector<ScriptToken>> TokenizeScriptLine(std::string_view line);

}  // namespace pelio
