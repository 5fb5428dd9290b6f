#pragma once
// An owned list whose deleted entries keep their place (so the undo history can bring
// them back): raw positions count every entry, visible positions only the live ones.
//
// Every operation a command repeats per entry is constant time: adding at either end
// (the entries sit in a vector with room kept in front of them), the live count (kept up
// to date as entries come and go and as their deleted marks change, which the entries
// report to the list) and, for an indexed list, the live entry at a visible position (the
// raw places of the live entries are listed again on the first look-up after a change).
// That listing is made inside const look-ups, under a lock, so an indexed list may be
// read by several threads at once (the editor paints while a worker saves or generates,
// and generation writes its text files beside the media copies); changing a list still
// wants no reader at the same time. A scanned list (a short one, such as an image's
// keyframes) keeps nothing but the count.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "model/SceneObject.h"

namespace pelio {

enum class LiveLookup : int { kIndexed, kScanned };

// Deleter: how an entry ends; the default deletes it, a list whose entries live in a store
// of their own (an image's keyframes) only destroys them.
template <class T, LiveLookup kLookup = LiveLookup::kIndexed, class Deleter = std::default_delete<T>>
class CLiveList {
 public:
  using Owned = std::unique_ptr<T, Deleter>;

 private:
  using Slots = std::vector<Owned>;

 public:
  CLiveList() = default;
  // The entries point at this list's tally.
  CLiveList(const CLiveList&) = delete;
  CLiveList& operator=(const CLiveList&) = delete;
  // The entries go first, while the tally they point at still stands; their pointers to it
  // are not cleared beforehand, which for a whole project's keyframes would be one more walk
  // over memory about to be freed.
  ~CLiveList() { slots_.clear(); }

  // Over live entries.
  int LiveCount() const { return tally_.live; }
  T* LiveAt(int visibleIndex) const {
    if (visibleIndex < 0 || visibleIndex >= tally_.live) return nullptr;
    if constexpr (kLookup == LiveLookup::kIndexed) {
      return RawAt(LivePlaces()[static_cast<size_t>(visibleIndex)]);
    } else {
      for (auto it = begin(); it != end(); ++it) {
        if ((*it)->IsDeleted()) continue;
        if (visibleIndex-- == 0) return it->get();
      }
      return nullptr;
    }
  }
  // The visible position of item, -1 when it is deleted or not in the list.
  int LiveIndexOf(const T* item) const {
    if (!item || item->IsDeleted()) return -1;
    const int raw = RawIndexOf(item);
    if (raw < 0) return -1;
    if constexpr (kLookup == LiveLookup::kIndexed) {
      const std::vector<int>& places = LivePlaces();
      return static_cast<int>(std::lower_bound(places.begin(), places.end(), raw) - places.begin());
    } else {
      return static_cast<int>(std::count_if(begin(), begin() + raw, [](const auto& e) { return !e->IsDeleted(); }));
    }
  }

  // Over every entry.
  int RawCount() const { return static_cast<int>(slots_.size() - front_); }
  T* RawAt(int index) const {
    if (index < 0 || index >= RawCount()) return nullptr;
    return slots_[front_ + static_cast<size_t>(index)].get();
  }
  int RawIndexOf(const T* item) const {
    for (auto it = begin(); it != end(); ++it)
      if (it->get() == item) return static_cast<int>(it - begin());
    return -1;
  }
  // Raw index by entry, made in one pass, for callers that look up many entries at once.
  std::unordered_map<const T*, int> RawIndexes() const {
    std::unordered_map<const T*, int> indexes;
    indexes.reserve(static_cast<size_t>(RawCount()));
    for (auto it = begin(); it != end(); ++it) indexes.emplace(it->get(), static_cast<int>(it - begin()));
    return indexes;
  }

  // Room for count entries in all, added at the back without moving the list again.
  void Reserve(int count) { slots_.reserve(front_ + static_cast<size_t>(std::max(count, 0))); }

  // Additions take ownership and return the entry.
  T* PushBack(Owned item) {
    T* raw = Attach(item.get());
    slots_.push_back(std::move(item));
    return raw;
  }
  T* PushFront(Owned item) {
    if (front_ == 0) MakeFrontRoom();
    T* raw = Attach(item.get());
    slots_[--front_] = std::move(item);
    return raw;
  }
  // Before the entry at index (clamped to the list).
  T* Insert(int index, Owned item) {
    index = std::clamp(index, 0, RawCount());
    if (index == 0) return PushFront(std::move(item));
    T* raw = Attach(item.get());
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(front_) + index, std::move(item));
    return raw;
  }
  // Destroys the entry at index.
  void Erase(int index) {
    if (index < 0 || index >= RawCount()) return;
    auto at = slots_.begin() + static_cast<std::ptrdiff_t>(front_) + index;
    Detach(at->get());
    slots_.erase(at);
  }
  void Clear() {
    for (auto it = begin(); it != end(); ++it) (*it)->tally_ = nullptr;
    slots_.clear();
    front_ = 0;
    tally_.live = 0;
    tally_.placesStale = true;
  }
  void SwapRaw(int a, int b) {
    if (!RawAt(a) || !RawAt(b)) return;
    std::swap(slots_[front_ + static_cast<size_t>(a)], slots_[front_ + static_cast<size_t>(b)]);
    tally_.placesStale = true;
  }
  // Takes item out and puts it back at index (clamped to the list); returns the index it
  // left, or -1 when it is not in the list.
  int MoveToRawIndex(const T* item, int index) {
    const int from = RawIndexOf(item);
    if (from < 0) return -1;
    index = std::clamp(index, 0, RawCount() - 1);
    auto first = slots_.begin() + static_cast<std::ptrdiff_t>(front_);
    if (index < from)
      std::rotate(first + index, first + from, first + from + 1);
    else if (index > from)
      std::rotate(first + from, first + from + 1, first + index + 1);
    tally_.placesStale = true;
    return from;
  }
  // Puts the entries in a new order: entry i of the result is the one at raw index
  // order[i]. Refused unless order names every index once.
  bool Arrange(const std::vector<int>& order) {
    const size_t n = static_cast<size_t>(RawCount());
    if (order.size() != n) return false;
    std::vector<bool> seen(n, false);
    for (int i : order) {
      if (i < 0 || static_cast<size_t>(i) >= n || seen[static_cast<size_t>(i)]) return false;
      seen[static_cast<size_t>(i)] = true;
    }
    Slots arranged;
    arranged.reserve(n);
    for (int i : order) arranged.push_back(std::move(slots_[front_ + static_cast<size_t>(i)]));
    slots_ = std::move(arranged);
    front_ = 0;
    tally_.placesStale = true;
    return true;
  }

  // Iterates over every entry in raw order.
  typename Slots::const_iterator begin() const { return slots_.begin() + static_cast<std::ptrdiff_t>(front_); }
  typename Slots::const_iterator end() const { return slots_.end(); }

 private:
  T* Attach(T* item) {
    item->tally_ = &tally_;
    if (!item->IsDeleted()) ++tally_.live;
    tally_.placesStale = true;
    return item;
  }
  void Detach(T* item) {
    if (!item->IsDeleted()) --tally_.live;
    item->tally_ = nullptr;
    tally_.placesStale = true;
  }
  // As much room in front as there are entries, so that adding at the front is amortised
  // constant time like adding at the back.
  void MakeFrontRoom() {
    const size_t n = slots_.size() - front_;
    const size_t room = std::max<size_t>(n, 4);
    Slots grown(room + n);
    std::move(slots_.begin() + static_cast<std::ptrdiff_t>(front_), slots_.end(),
              grown.begin() + static_cast<std::ptrdiff_t>(room));
    slots_ = std::move(grown);
    front_ = room;
  }
  const std::vector<int>& LivePlaces() const {
    if (tally_.placesStale.load(std::memory_order_acquire)) {
      // One reader lists, the others wait for it and then read the same list.
      std::lock_guard<std::mutex> lock(placesLock_);
      if (tally_.placesStale.load(std::memory_order_relaxed)) {
        places_.clear();
        places_.reserve(static_cast<size_t>(tally_.live));
        for (auto it = begin(); it != end(); ++it)
          if (!(*it)->IsDeleted()) places_.push_back(static_cast<int>(it - begin()));
        tally_.placesStale.store(false, std::memory_order_release);
      }
    }
    return places_;
  }

  // Slots below front_ are empty room for additions at the front.
  Slots slots_;
  size_t front_ = 0;
  mutable LiveTally tally_;
  // Raw indexes of the live entries in order, while tally_.placesStale is false.
  mutable std::vector<int> places_;
  mutable std::mutex placesLock_;
};

}  // namespace pelio
