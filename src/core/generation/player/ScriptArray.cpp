#include "generation/player/ScriptArray.h"

#include <algorithm>
#include <limits>

namespace pelio {

CScriptArray::CScriptArray(std::vector<long long> bounds) : m_bounds(std::move(bounds)) {
  std::uint64_t count = 1;
  for (long long b : m_bounds) {
    const auto n = static_cast<std::uint64_t>(b) + 1;
    if (count > std::numeric_limits<std::uint64_t>::max() / n) {
      m_flat = false;
      return;
    }
    count *= n;
  }
}

bool CScriptArray::InRange(std::span<const long long> index) const {
  if (index.size() != m_bounds.size()) return false;
  for (size_t d = 0; d < index.size(); ++d)
    if (index[d] < 0 || index[d] > m_bounds[d]) return false;
  return true;
}

std::uint64_t CScriptArray::Flat(std::span<const long long> index) const {
  std::uint64_t key = 0;
  for (size_t d = 0; d < index.size(); ++d)
    key = key * (static_cast<std::uint64_t>(m_bounds[d]) + 1) + static_cast<std::uint64_t>(index[d]);
  return key;
}

namespace {

std::uint64_t Mix(std::uint64_t key) {
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  return key;
}

}  // namespace

void CScriptArray::Seal() const {
  if (!m_sorted) {
    // Stable, so that of two assignments to one slot the later one stays.
    std::stable_sort(m_slots.begin(), m_slots.end(),
                     [](const Slot& a, const Slot& b) { return a.key < b.key; });
    std::vector<Slot> kept;
    kept.reserve(m_slots.size());
    for (const Slot& s : m_slots) {
      if (!kept.empty() && kept.back().key == s.key)
        kept.back() = s;
      else
        kept.push_back(s);
    }
    m_slots = std::move(kept);
    m_sorted = true;
  }
  size_t buckets = 16;
  while (buckets < 2 * m_slots.size()) buckets *= 2;
  m_hash.assign(buckets, 0);
  for (size_t k = 0; k < m_slots.size(); ++k) {
    size_t b = Mix(m_slots[k].key) & (buckets - 1);
    while (m_hash[b]) b = (b + 1) & (buckets - 1);
    m_hash[b] = static_cast<std::uint32_t>(k + 1);
  }
}

std::optional<ScriptValue> CScriptArray::Get(std::span<const long long> index) const {
  if (!InRange(index)) return std::nullopt;
  if (!m_flat) {
    auto it = m_wide.find(std::vector<long long>(index.begin(), index.end()));
    return it == m_wide.end() ? ScriptValue{} : it->second;
  }
  if (m_hash.empty()) Seal();
  const std::uint64_t key = Flat(index);
  const size_t mask = m_hash.size() - 1;
  for (size_t b = Mix(key) & mask; m_hash[b]; b = (b + 1) & mask) {
    const Slot& s = m_slots[m_hash[b] - 1];
    if (s.key == key) return s.value;
  }
  return ScriptValue{};
}

bool CScriptArray::Set(std::span<const long long> index, const ScriptValue& value) {
  if (!InRange(index)) return false;
  if (!m_flat) {
    m_wide[std::vector<long long>(index.begin(), index.end())] = value;
    return true;
  }
  m_hash.clear();
  const std::uint64_t key = Flat(index);
  if (m_sorted && !m_slots.empty() && m_slots.back().key == key)
    m_slots.back().value = value;
  else {
    if (!m_slots.empty() && m_slots.back().key > key) m_sorted = false;
    m_slots.push_back({key, value});
  }
  return true;
}

}  // namespace pelio
