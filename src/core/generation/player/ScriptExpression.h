#pragma once
// An arithmetic expression of the scene script: numbers, variable names, unary minus,
// "*", "/" (floating-point division), "\" (integer division), "+", "-" and parentheses,
// with the language's precedence and left-to-right order, so that every intermediate
// result is the double the client's script host would compute.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/player/ScriptTokens.h"
#include "generation/player/ScriptValue.h"

namespace pelio {

class CScriptExpression {
 public:
  enum class EvalError { None, UnknownName, DivisionByZero, Overflow };

  // Nullopt when the tokens are not one complete expression of that form.
  static std::optional<CScriptExpression> Parse(const std::vector<ScriptToken>& tokens, size_t begin,
                                                size_t end);

  // lookup gives a variable's value, nullopt for a name it does not know.
  using Lookup = std::function<std::optional<ScriptValue>(std::string_view name)>;
  std::optional<double> Evaluate(const Lookup& lookup, EvalError& error, std::string& culprit) const;

 private:
  struct Step {
    enum class Op { Push, Load, Neg, Add, Sub, Mul, Div, IntDiv } op = Op::Push;
    double value = 0;
    std::string name;
  };
  std::vector<Step> program_;  // postfix order

  class Parser;
};

}  // namespace pelio
