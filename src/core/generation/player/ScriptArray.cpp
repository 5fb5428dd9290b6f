#include "generation/player/ScriptArray.h"

namespace pelio {

bool CScriptArray::InRange(const std::vector<long long>& index) const {
  if (index.size() != m_bounds.size()) return false;
  for (size_t d = 0; d < index.size(); ++d)
    if (index[d] < 0 || index[d] > m_bounds[d]) return false;
  return true;
}

std::optional<ScriptValue> CScriptArray::Get(const std::vector<long long>& index) const {
  if (!InRange(index)) return std::nullopt;
  auto it = m_slots.find(index);
  return it == m_slots.end() ? ScriptValue{} : it->second;
}

bool CScriptArray::Set(const std::vector<long long>& index, const ScriptValue& value) {
  if (!InRange(index)) return false;
  m_slots[index] = value;
  return true;
}

}  // namespace pelio
