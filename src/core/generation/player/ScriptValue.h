#pragma once
// A value as the client's script language holds it, reduced to what the scene script uses:
// unassigned (Empty), Boolean, or a number. The language computes every number of the
// scene script exactly as IEEE doubles do (integers stay exact far beyond any pixel or
// time value, and "/" always divides in floating point), so one double carries them all.
#include <cmath>
#include <optional>

namespace pelio {

struct ScriptValue {
  enum class Kind { Empty, Boolean, Number };

  Kind kind = Kind::Empty;
  double number = 0;  // for Boolean: -1 for true and 0 for false, as the language counts them

  static ScriptValue Bool(bool b) { return {Kind::Boolean, b ? -1.0 : 0.0}; }
  static ScriptValue Num(double d) { return {Kind::Number, d}; }

  bool IsEmpty() const { return kind == Kind::Empty; }
  // Empty reads as 0 in arithmetic and comparisons, True as -1.
  double AsNumber() const { return number; }
  bool AsBool() const { return number != 0; }
};

// "a = b" between two values of the script: numeric comparison, Empty as 0.
inline bool ScriptEquals(const ScriptValue& a, const ScriptValue& b) {
  return a.AsNumber() == b.AsNumber();
}

// An array subscript: the language rounds a non-integral number half to even, as CLng does.
// Values beyond any possible bound give no subscript.
inline std::optional<long long> ScriptSubscript(const ScriptValue& v) {
  double r = std::nearbyint(v.AsNumber());  // default rounding mode: half to even
  if (!(std::fabs(r) < 9.0e15)) return std::nullopt;
  return static_cast<long long>(r);
}

}  // namespace pelio
