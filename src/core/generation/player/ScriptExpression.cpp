/*
 * Parses an arithmetic expression by recursive descent straight into postfix steps, then evaluates
 * those steps on a stack of doubles. An operator is emitted after both its operands, so evaluation
 * needs no precedence rules. Variables are kept by name and looked up on each evaluation, so one
 * parsed expression can be evaluated again as values change.
 */
#include "generation/player/ScriptExpression.h"

#include <cmath>

#include "env/StringUtil.h"

namespace pelio {

// Each level calls the next tighter one: Sum, Product, Factor, Unary, Primary. A level that
// returns false may leave steps in out_; Parse then drops the whole expression.
class CScriptExpression::Parser {
 public:
  Parser(const std::vector<ScriptToken>& t, size_t begin, size_t end, std::vector<Step>& out)
      : t_(t), pos_(begin), end_(end), out_(out) {}

  // The position test refuses leftovers, such as the second name in "a b".
  bool Run() { return Sum(0) && pos_ == end_; }

 private:
  // Nesting beyond this is no scene script; it also keeps a hostile line from
  // exhausting the stack.
  static constexpr int kMaxDepth = 64;

  bool At(std::string_view s) const { return pos_ < end_ && t_[pos_].Is(s); }

  bool Sum(int depth) {
    if (!Product(depth)) return false;
    while (At("+") || At("-")) {
      Step::Op op = At("+") ? Step::Op::Add : Step::Op::Sub;
      ++pos_;
      if (!Product(depth)) return false;
      // Emitting inside the loop groups to the left: "a - b - c" becomes a b - c -, which is (a -
      // b) - c.
      out_.push_back({op, 0, {}});
    }
    return true;
  }

  // "\" binds looser than "*" and "/" in the language.
  bool Product(int depth) {
    if (!Factor(depth)) return false;
    while (At("\\")) {
      ++pos_;
      if (!Factor(depth)) return false;
      out_.push_back({Step::Op::IntDiv, 0, {}});
    }
    return true;
  }

  bool Factor(int depth) {
    if (!Unary(depth)) return false;
    while (At("*") || At("/")) {
      Step::Op op = At("*") ? Step::Op::Mul : Step::Op::Div;
      ++pos_;
      if (!Unary(depth)) return false;
      out_.push_back({op, 0, {}});
    }
    return true;
  }

  bool Unary(int depth) {
    // Depth grows with each sign and each parenthesis, and both lead back here, so this one test
    // bounds all the recursion.
    if (depth > kMaxDepth) return false;
    if (At("-")) {
      ++pos_;
      if (!Unary(depth + 1)) return false;
      out_.push_back({Step::Op::Neg, 0, {}});
      return true;
    }
    if (At("+")) {
      ++pos_;
      return Unary(depth + 1);
    }
    return Primary(depth);
  }

  bool Primary(int depth) {
    if (pos_ >= end_) return false;
    const ScriptToken& t = t_[pos_];
    if (t.kind == ScriptToken::Kind::Number) {
      ++pos_;
      out_.push_back({Step::Op::Push, t.number, {}});
      return true;
    }
    if (t.kind == ScriptToken::Kind::Name) {
      ++pos_;
      // Lower-cased here, so the lookup given to Evaluate must know its names in lower case.
      out_.push_back({Step::Op::Load, 0, ToLowerAscii(t.text)});
      return true;
    }
    if (t.Is("(")) {
      ++pos_;
      if (!Sum(depth + 1) || !At(")")) return false;
      ++pos_;
      return true;
    }
    return false;
  }

  const std::vector<ScriptToken>& t_;
  size_t pos_;
  size_t end_;
  std::vector<Step>& out_;
};

std::optional<CScriptExpression> CScriptExpression::Parse(const std::vector<ScriptToken>& tokens,
                                                          size_t begin, size_t end) {
  CScriptExpression e;
  if (begin >= end || end > tokens.size()) return std::nullopt;
  Parser p(tokens, begin, end, e.program_);
  if (!p.Run()) return std::nullopt;
  return e;
}

// The culprit is set only for UnknownName; for other errors it keeps what the caller had in it.
std::optional<double> CScriptExpression::Evaluate(const Lookup& lookup, EvalError& error,
                                                  std::string& culprit) const {
  error = EvalError::None;
  std::vector<double> st;
  for (const Step& s : program_) {
    if (s.op == Step::Op::Push) {
      st.push_back(s.value);
      continue;
    }
    if (s.op == Step::Op::Load) {
      auto v = lookup(s.name);
      if (!v) {
        error = EvalError::UnknownName;
        culprit = s.name;
        return std::nullopt;
      }
      // An unassigned variable counts as 0 and True as -1.
      st.push_back(v->AsNumber());
      continue;
    }
    if (s.op == Step::Op::Neg) {
      st.back() = -st.back();
      continue;
    }
    // The right operand is on top. The left one is then overwritten in place with the result, so
    // the stack shrinks by one.
    double b = st.back();
    st.pop_back();
    double& a = st.back();
    switch (s.op) {
      case Step::Op::Add:
        a = a + b;
        break;
      case Step::Op::Sub:
        a = a - b;
        break;
      case Step::Op::Mul:
        a = a * b;
        break;
      case Step::Op::Div:
        // The language stops the script on a zero divisor rather than giving infinity.
        if (b == 0) {
          error = EvalError::DivisionByZero;
          return std::nullopt;
        }
        a = a / b;
        break;
      case Step::Op::IntDiv: {
        // Both sides are first rounded half to even to whole numbers, then the quotient
        // is truncated toward zero.
        double ra = std::nearbyint(a), rb = std::nearbyint(b);
        if (rb == 0) {
          error = EvalError::DivisionByZero;
          return std::nullopt;
        }
        // Written as negated comparisons so that NaN is caught as well; what passes fits a long
        // long exactly.
        if (!(std::fabs(ra) < 9.0e15) || !(std::fabs(rb) < 9.0e15)) {
          error = EvalError::Overflow;
          return std::nullopt;
        }
        a = static_cast<double>(static_cast<long long>(ra) / static_cast<long long>(rb));
        break;
      }
      default:
        break;
    }
  }
  // An expression with no steps, as the default constructor makes, ends here: nullopt with the
  // error still None.
  if (st.size() != 1) return std::nullopt;
  return st.back();
}

}  // namespace pelio
