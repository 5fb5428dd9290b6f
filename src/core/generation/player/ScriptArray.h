#pragma once
// A fixed-size array of the scene script ("Dim name(b1, b2, ...)"). Each bound is the
// highest index of its dimension, so bound n gives n + 1 slots. Slots never assigned are
// Empty. Kept sparse: the generated data assigns only the slots in use, in index order, so
// the slots are a sorted run of (flat index, value) pairs that grows at its end; a script
// that assigns out of order is sorted once, on first read. Reads go through a hash of the
// flat index (built on first read), as the player reads every image's slots each tick.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "generation/player/ScriptValue.h"

namespace pelio {

class CScriptArray {
 public:
  CScriptArray() = default;
  explicit CScriptArray(std::vector<long long> bounds);

  const std::vector<long long>& Bounds() const { return bounds_; }
  // True when the subscripts match the rank and each lies within its bound.
  bool InRange(std::span<const long long> index) const;
  // The slot's value (Empty when never assigned); nullopt for a subscript out of range.
  std::optional<ScriptValue> Get(std::span<const long long> index) const;
  bool Set(std::span<const long long> index, const ScriptValue& value);

 private:
  struct Slot {
    std::uint64_t key;
    ScriptValue value;
  };
  std::uint64_t Flat(std::span<const long long> index) const;
  void Seal() const;

  std::vector<long long> bounds_;
  // Slot counts beyond 64 bits (only a script of absurd bounds) keep whole subscripts.
  bool flat_ = true;
  mutable std::vector<Slot> slots_;
  mutable bool sorted_ = true;
  mutable std::vector<std::uint32_t> hash_;  // slot place + 1 per bucket, 0 when free
  std::map<std::vector<long long>, ScriptValue> wide_;
};

}  // namespace pelio
