#include "cabinet/BlockPipeline.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "cabinet/CabFormat.h"
#include "cabinet/MszipEncoder.h"

namespace pelio::cab {

namespace {

// One data block on its way through compression.
struct Slot {
  std::vector<unsigned char> data;
  std::vector<unsigned char> packed;
  bool done = false;
  bool ok = false;
};

}  // namespace

CBlockPipeline::Outcome CBlockPipeline::Run(std::size_t blocks, const Fill& fill, const Drain& drain) {
  const std::size_t ring = threads_ == 1 ? 2 : 4 * std::size_t(threads_) + 2;
  std::vector<Slot> slots(ring);
  for (auto& s : slots) s.data.reserve(kBlockSize);

  std::mutex m;
  std::condition_variable workReady, blockDone;
  std::size_t submitted = 0, claimed = 0;
  bool stop = false;

  auto encode = [&](CMszipEncoder& enc, std::size_t b) {
    Slot& s = slots[b % ring];
    const Slot* prev = b ? &slots[(b - 1) % ring] : nullptr;
    return enc.IsValid() && enc.Encode(prev ? prev->data.data() : nullptr, prev ? prev->data.size() : 0,
                                       s.data.data(), s.data.size(), s.packed);
  };

  std::vector<std::thread> workers;
  if (threads_ > 1) {
    auto work = [&] {
      CMszipEncoder enc(level_);
      for (;;) {
        std::size_t b;
        {
          std::unique_lock<std::mutex> lock(m);
          workReady.wait(lock, [&] { return stop || claimed < submitted; });
          if (stop) return;
          b = claimed++;
        }
        bool ok = encode(enc, b);
        {
          std::lock_guard<std::mutex> lock(m);
          slots[b % ring].ok = ok;
          slots[b % ring].done = true;
        }
        blockDone.notify_one();
      }
    };
    for (unsigned i = 0; i < threads_; ++i) {
      try {
        workers.emplace_back(work);
      } catch (...) {
        break;  // fewer workers than asked, or none: the blocks are made here then
      }
    }
  }
  std::unique_ptr<CMszipEncoder> local;
  if (workers.empty()) local = std::make_unique<CMszipEncoder>(level_);

  Outcome outcome = Outcome::kDone;
  std::size_t nextRead = 0, nextWrite = 0;
  while (outcome == Outcome::kDone && nextWrite < blocks) {
    while (nextRead < blocks && nextRead - nextWrite < ring - 1) {
      Slot& s = slots[nextRead % ring];
      if (!fill(nextRead, s.data)) {
        outcome = Outcome::kReadFailed;
        break;
      }
      if (local) {
        s.ok = encode(*local, nextRead);
        s.done = true;
        ++nextRead;
      } else {
        {
          std::lock_guard<std::mutex> lock(m);
          s.done = false;
          submitted = ++nextRead;
        }
        workReady.notify_one();
      }
    }
    if (outcome != Outcome::kDone) break;
    Slot& s = slots[nextWrite % ring];
    if (!local) {
      std::unique_lock<std::mutex> lock(m);
      blockDone.wait(lock, [&] { return s.done; });
    }
    if (!s.ok)
      outcome = Outcome::kCompressionFailed;
    else if (!drain(s.data, s.packed))
      outcome = Outcome::kWriteFailed;
    else
      ++nextWrite;
  }
  {
    std::lock_guard<std::mutex> lock(m);
    stop = true;
  }
  workReady.notify_all();
  for (auto& w : workers) w.join();
  return outcome;
}

}  // namespace pelio::cab
