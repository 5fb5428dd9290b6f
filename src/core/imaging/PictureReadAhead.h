#pragma once
// Pictures a reader is about to load one after the other, decoded ahead of it on a few
// threads of their own. The reader takes them in any order it likes; one that no thread has
// started yet is decoded on the reader's thread, and while a thread is busy with the one it
// takes, the reader decodes a later one, so it never idles while there is work. With no
// thread at all the reader decodes everything itself, as it would without this. A picture
// that fails to load is taken as none: the reader then loads it its own way, which gives
// the failure its usual message.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pelio {

class CGdipImage;

class CPictureReadAhead {
 public:
  // As many threads as the processors allow besides the caller's.
  static constexpr int kAutomatic = -1;

  // Starts at most threads threads (kAutomatic: one fewer than the usable processors) on
  // the pictures at paths, in their order; fewer when there are few pictures.
  CPictureReadAhead(std::vector<std::string> paths, int threads = kAutomatic);
  // Pictures not started are dropped; the threads finish the ones they hold and end.
  ~CPictureReadAhead();
  CPictureReadAhead(const CPictureReadAhead&) = delete;
  CPictureReadAhead& operator=(const CPictureReadAhead&) = delete;

  // The picture at index of the paths, loaded as CGdipImage::Load loads it; none when that
  // failed, when index is out of range or when it was taken before.
  std::shared_ptr<CGdipImage> Take(std::size_t index);

  int ThreadCount() const { return static_cast<int>(threads_.size()); }

 private:
  enum State : int { kWaiting, kLoading, kLoaded };
  struct Slot {
    std::atomic<int> state{kWaiting};
    std::shared_ptr<CGdipImage> picture;
  };

  void Work();
  // Loads the slot's picture when nobody else has started it.
  bool Claim(std::size_t index);

  std::vector<std::string> paths_;
  std::unique_ptr<Slot[]> slots_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace pelio
