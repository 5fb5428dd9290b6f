/*
 * Keeps the assigned slots as (flat key, value) pairs and finds them through an open-addressed
 * hash. Set appends a pair and drops the hash; the next Get has Seal put the pairs in order and
 * rebuild it. Arrays with too many slots for a 64-bit key use an ordered map of whole subscripts
 * instead.
 */
#include "generation/player/ScriptArray.h"

#include <algorithm>
#include <limits>

namespace pelio {

CScriptArray::CScriptArray(std::vector<long long> bounds) : bounds_(std::move(bounds)) {
  std::uint64_t count = 1;
  for (long long b : bounds_) {
    const auto n = static_cast<std::uint64_t>(b) + 1;
    // Dividing first keeps the product from wrapping. Two dimensions of 2^32 slots each already
    // fail here, since 2^32 exceeds max / 2^32.
    if (count > std::numeric_limits<std::uint64_t>::max() / n) {
      flat_ = false;
      return;
    }
    count *= n;
  }
}

bool CScriptArray::InRange(std::span<const long long> index) const {
  if (index.size() != bounds_.size()) return false;
  for (size_t d = 0; d < index.size(); ++d)
    if (index[d] < 0 || index[d] > bounds_[d]) return false;
  return true;
}

// Row-major, the last subscript varying fastest: bounds (2, 3) and index (1, 2) give 1 * 4 + 2 =
// 6. Needs an index that passed InRange, or two slots could share a key.
std::uint64_t CScriptArray::Flat(std::span<const long long> index) const {
  std::uint64_t key = 0;
  for (size_t d = 0; d < index.size(); ++d)
    key = key * (static_cast<std::uint64_t>(bounds_[d]) + 1) + static_cast<std::uint64_t>(index[d]);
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
  if (!sorted_) {
    // Stable, so that of two assignments to one slot the later one stays.
    std::stable_sort(slots_.begin(), slots_.end(),
                     [](const Slot& a, const Slot& b) { return a.key < b.key; });
    std::vector<Slot> kept;
    kept.reserve(slots_.size());
    for (const Slot& s : slots_) {
      if (!kept.empty() && kept.back().key == s.key)
        kept.back() = s;
      else
        kept.push_back(s);
    }
    slots_ = std::move(kept);
    sorted_ = true;
  }
  // A power of two lets a mask pick the bucket, and at least half the buckets stay free, so every
  // probe ends. Nine slots need 18, hence 32.
  size_t buckets = 16;
  while (buckets < 2 * slots_.size()) buckets *= 2;
  hash_.assign(buckets, 0);
  for (size_t k = 0; k < slots_.size(); ++k) {
    size_t b = Mix(slots_[k].key) & (buckets - 1);
    while (hash_[b]) b = (b + 1) & (buckets - 1);
    hash_[b] = static_cast<std::uint32_t>(k + 1);
  }
}

std::optional<ScriptValue> CScriptArray::Get(std::span<const long long> index) const {
  if (!InRange(index)) return std::nullopt;
  if (!flat_) {
    auto it = wide_.find(std::vector<long long>(index.begin(), index.end()));
    return it == wide_.end() ? ScriptValue{} : it->second;
  }
  if (hash_.empty()) Seal();
  const std::uint64_t key = Flat(index);
  const size_t mask = hash_.size() - 1;
  for (size_t b = Mix(key) & mask; hash_[b]; b = (b + 1) & mask) {
    const Slot& s = slots_[hash_[b] - 1];
    if (s.key == key) return s.value;
  }
  return ScriptValue{};
}

bool CScriptArray::Set(std::span<const long long> index, const ScriptValue& value) {
  if (!InRange(index)) return false;
  if (!flat_) {
    wide_[std::vector<long long>(index.begin(), index.end())] = value;
    return true;
  }
  hash_.clear();
  const std::uint64_t key = Flat(index);
  // Only a repeat of the last key is overwritten in place. Once order is lost, repeats are
  // appended and Seal keeps the latest.
  if (sorted_ && !slots_.empty() && slots_.back().key == key)
    slots_.back().value = value;
  else {
    if (!slots_.empty() && slots_.back().key > key) sorted_ = false;
    slots_.push_back({key, value});
  }
  return true;
}

}  // namespace pelio
