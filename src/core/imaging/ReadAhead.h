#pragma once
// Files a reader is about to load one after the other, loaded ahead of it on a few threads
// of their own. The reader takes them in any order it likes; one that no thread has started
// yet is loaded on the reader's thread, and while a thread is busy with the one it takes,
// the reader loads a later one, so it never idles while there is work. With no thread at
// all the reader loads everything itself, as it would without this. An empty path is no file:
// it is taken as an empty result without a load, so a reader may pass one path for each of
// its items, empty for those it loads otherwise. The load must be safe to run on several
// threads at once (decoding a picture is); one that runs out of memory gives an empty
// result, which leaves the file to the reader's own load.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "imaging/ReadAheadThreads.h"

namespace pelio {

template <class Result>
class CReadAhead {
 public:
  using Load = std::function<Result(const std::string& path)>;

  // Starts the threads on the files at paths, in their order.
  CReadAhead(std::vector<std::string> paths, Load load, int threads = kReadAheadAutomatic)
      : paths_(std::move(paths)), load_(std::move(load)), slots_(std::make_unique<Slot[]>(paths_.size())) {
    std::size_t files = 0;
    for (const std::string& path : paths_) files += path.empty() ? 0 : 1;
    const int n = ReadAheadThreads(threads, files);
    for (int i = 0; i < n; ++i) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // the reader loads what the started threads do not
      }
    }
  }
  // Files not started are dropped; the threads finish the ones they hold and end.
  ~CReadAhead() {
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread& t : threads_) t.join();
  }
  CReadAhead(const CReadAhead&) = delete;
  CReadAhead& operator=(const CReadAhead&) = delete;

  // What loading the file at index of the paths gave; an empty result when index is out of
  // range or the file was taken before.
  Result Take(std::size_t index) {
    if (index >= paths_.size()) return Result();
    Slot& slot = slots_[index];
    if (!Claim(index)) {
      // Loading on another thread, or loaded (or taken) already. Meanwhile this thread
      // loads the next file nobody has started rather than wait: with one thread besides
      // it, the other would otherwise always be one file ahead and the two would take turns.
      while (slot.state.load(std::memory_order_acquire) != kLoaded) {
        const std::size_t next = next_.fetch_add(1, std::memory_order_relaxed);
        if (next < paths_.size()) {
          Claim(next);
          continue;
        }
        for (int s = slot.state.load(std::memory_order_acquire); s != kLoaded;
             s = slot.state.load(std::memory_order_acquire))
          slot.state.wait(s, std::memory_order_acquire);
      }
    }
    return std::exchange(slot.result, Result());
  }

  int ThreadCount() const { return static_cast<int>(threads_.size()); }

 private:
  enum State : int { kWaiting, kLoading, kLoaded };
  struct Slot {
    std::atomic<int> state{kWaiting};
    Result result{};
  };

  void Work() {
    while (!stop_.load(std::memory_order_relaxed)) {
      const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
      if (index >= paths_.size()) return;
      Claim(index);
    }
  }
  // Loads the slot's file when nobody else has started it.
  bool Claim(std::size_t index) {
    Slot& slot = slots_[index];
    int expected = kWaiting;
    if (!slot.state.compare_exchange_strong(expected, kLoading, std::memory_order_acquire)) return false;
    // Out of memory on a thread of its own would end the program.
    try {
      if (!paths_[index].empty()) slot.result = load_(paths_[index]);
    } catch (const std::bad_alloc&) {
      slot.result = Result();
    }
    slot.state.store(kLoaded, std::memory_order_release);
    slot.state.notify_all();
    return true;
  }

  std::vector<std::string> paths_;
  Load load_;
  std::unique_ptr<Slot[]> slots_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace pelio
