#include "imaging/PictureReadAhead.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "env/UsableProcessors.h"
#include "imaging/GdipImage.h"

namespace pelio {

namespace {

// A thread costs tens of microseconds to start and to end, what a few small pictures take
// to decode: below this many pictures per thread it would not pay for itself (a project of
// a handful of icons opens faster without).
constexpr std::size_t kPicturesPerThread = 8;
// Beyond this, the threads mostly wait for the disk and the memory bus.
constexpr int kMostThreads = 8;

}  // namespace

CPictureReadAhead::CPictureReadAhead(std::vector<std::string> paths, int threads)
    : paths_(std::move(paths)), slots_(std::make_unique<Slot[]>(paths_.size())) {
  if (threads == kAutomatic) threads = static_cast<int>(UsableProcessorCount()) - 1;
  threads = std::min({threads, kMostThreads, static_cast<int>(paths_.size() / kPicturesPerThread)});
  for (int i = 0; i < threads; ++i) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // the reader decodes what the started threads do not
    }
  }
}

CPictureReadAhead::~CPictureReadAhead() {
  stop_.store(true, std::memory_order_relaxed);
  for (std::thread& t : threads_) t.join();
}

bool CPictureReadAhead::Claim(std::size_t index) {
  Slot& slot = slots_[index];
  int expected = kWaiting;
  if (!slot.state.compare_exchange_strong(expected, kLoading, std::memory_order_acquire)) return false;
  // Out of memory on a thread of its own would end the program; the picture is then left
  // to the reader, whose own load meets the shortage as it would without this.
  try {
    auto picture = std::make_shared<CGdipImage>();
    if (picture->Load(paths_[index])) slot.picture = std::move(picture);
  } catch (const std::bad_alloc&) {
    slot.picture.reset();
  }
  slot.state.store(kLoaded, std::memory_order_release);
  slot.state.notify_all();
  return true;
}

void CPictureReadAhead::Work() {
  while (!stop_.load(std::memory_order_relaxed)) {
    const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
    if (index >= paths_.size()) return;
    Claim(index);
  }
}

std::shared_ptr<CGdipImage> CPictureReadAhead::Take(std::size_t index) {
  if (index >= paths_.size()) return nullptr;
  Slot& slot = slots_[index];
  if (!Claim(index)) {
    // Loading on another thread, or loaded (or taken) already. Meanwhile this thread loads
    // the next picture nobody has started rather than wait: with one thread besides it, the
    // other would otherwise always be one picture ahead and the two would take turns.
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
  return std::move(slot.picture);
}

}  // namespace pelio
