#pragma once
// An owned list whose deleted entries keep their place (so the undo history can bring
// them back): raw positions count every entry, visible positions only the live ones.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace pelio {

template <class T>
class CLiveList {
 public:
  using Items = std::vector<std::unique_ptr<T>>;

  // Over live entries.
  int LiveCount() const {
    int n = 0;
    for (const auto& item : items_)
      if (!item->IsDeleted()) ++n;
    return n;
  }
  T* LiveAt(int visibleIndex) const {
    if (visibleIndex < 0) return nullptr;
    for (const auto& item : items_) {
      if (item->IsDeleted()) continue;
      if (visibleIndex-- == 0) return item.get();
    }
    return nullptr;
  }
  // The visible position of item, -1 when it is deleted or not in the list.
  int LiveIndexOf(const T* item) const {
    int n = 0;
    for (const auto& entry : items_) {
      if (entry->IsDeleted()) continue;
      if (entry.get() == item) return n;
      ++n;
    }
    return -1;
  }

  // Over every entry.
  int RawCount() const { return static_cast<int>(items_.size()); }
  T* RawAt(int index) const {
    if (index < 0 || index >= RawCount()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
  }
  int RawIndexOf(const T* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
  }

  // Takes item out and puts it back at index (clamped to the list); returns the index it
  // left, or -1 when it is not in the list.
  int MoveToRawIndex(const T* item, int index) {
    const int from = RawIndexOf(item);
    if (from < 0) return -1;
    auto owned = std::move(items_[static_cast<size_t>(from)]);
    items_.erase(items_.begin() + from);
    index = std::clamp(index, 0, RawCount());
    items_.insert(items_.begin() + index, std::move(owned));
    return from;
  }

  // The entries themselves, for the owner's additions, removals and reorderings; the
  // list iterates over every entry.
  Items& Entries() { return items_; }
  const Items& Entries() const { return items_; }
  typename Items::const_iterator begin() const { return items_.begin(); }
  typename Items::const_iterator end() const { return items_.end(); }

 private:
  Items items_;
};

}  // namespace pelio
