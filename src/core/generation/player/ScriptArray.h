#pragma once
// A fixed-size array of the scene script ("Dim name(b1, b2, ...)"). Each bound is the
// highest index of its dimension, so bound n gives n + 1 slots. Slots never assigned are
// Empty. Kept sparse: the generated data assigns only the slots in use.
#include <map>
#include <vector>

#include "generation/player/ScriptValue.h"

namespace pelio {

class CScriptArray {
 public:
  CScriptArray() = default;
  explicit CScriptArray(std::vector<long long> bounds) : m_bounds(std::move(bounds)) {}

  const std::vector<long long>& Bounds() const { return m_bounds; }
  // True when the subscripts match the rank and each lies within its bound.
  bool InRange(const std::vector<long long>& index) const;
  // The slot's value (Empty when never assigned); nullopt for a subscript out of range.
  std::optional<ScriptValue> Get(const std::vector<long long>& index) const;
  bool Set(const std::vector<long long>& index, const ScriptValue& value);

 private:
  std::vector<long long> m_bounds;
  std::map<std::vector<long long>, ScriptValue> m_slots;
};

}  // namespace pelio
