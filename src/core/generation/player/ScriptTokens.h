#pragma once
// Splits one line of the scene script into tokens. Tokens are views into the line, so a
// script of many megabytes is not copied token by token. The language ignores letter case
// in names and keywords: compare names with IsName, never with ==. A comment (from an
// apostrophe on) ends the line; the scene script has no string literals.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelio {

struct ScriptToken {
  enum class Kind { Name, Number, Symbol };
  Kind kind = Kind::Symbol;
  std::string_view text;  // as written; symbols "(", ")", ",", ".", "=", "<>", "<", ">", "<=", ">=", "+",
                          // "-", "*", "/", "\\"
  double number = 0;
  bool integral = false;  // a number written without a fraction

  // A symbol, or a name in any letter case (s in lower case).
  bool Is(std::string_view s) const;
  bool IsName(std::string_view lower) const { return kind == Kind::Name && Is(lower); }
};

// Nullopt when the line holds a character that no scene script statement uses.
std::optional<std::vector<ScriptToken>> TokenizeScriptLine(std::string_view line);
// The same into out (cleared first), so that one buffer serves a whole script; false
// where the other gives nullopt.
bool TokenizeScriptLine(std::string_view line, std::vector<ScriptToken>& out);

}  // namespace pelio
