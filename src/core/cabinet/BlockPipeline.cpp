#include "cabinet/BlockPipeline.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "cabinet/MszipEncoder.h"

namespace pelio::cab {

namespace {

// One data block on its way through compression.
struct Slot {
  std::vector<unsigned char> data;
  std::vector<unsigned char> packed;
  DataEntryHeader header{};
  bool done = false;
  bool ok = false;
};

// Compresses the block in slot and makes its entry header; prev holds the block before it.
bool Pack(CMszipEncoder& enc, const Slot* prev, Slot& slot) {
  if (!enc.IsValid() || !enc.Encode(prev ? prev->data.data() : nullptr, prev ? prev->data.size() : 0,
                                    slot.data.data(), slot.data.size(), slot.packed))
    return false;
  slot.header = MakeDataEntryHeader(slot.packed.data(), static_cast<std::uint16_t>(slot.packed.size()),
                                    static_cast<std::uint16_t>(slot.data.size()));
  return true;
}

}  // namespace

CBlockPipeline::Outcome CBlockPipeline::RunHere(std::size_t blocks, const Fill& fill, const Drain& drain) {
  CMszipEncoder enc(level_);
  Slot slots[2];
  for (std::size_t b = 0; b < blocks; ++b) {
    Slot& s = slots[b % 2];
    if (!fill(b, s.data)) return Outcome::kReadFailed;
    if (!Pack(enc, b ? &slots[(b - 1) % 2] : nullptr, s)) return Outcome::kCompressionFailed;
    if (!drain(s.header, s.packed)) return Outcome::kWriteFailed;
  }
  return Outcome::kDone;
}

CBlockPipeline::Outcome CBlockPipeline::Run(std::size_t blocks, const Fill& fill, const Drain& drain) {
  if (threads_ == 1 || blocks < 2) return RunHere(blocks, fill, drain);

  const std::size_t ring = 4 * std::size_t(threads_) + 2;
  std::vector<Slot> slots(ring);
  for (auto& s : slots) s.data.reserve(kBlockSize);

  std::mutex m;
  std::condition_variable workReady, spaceFreed;
  // All guarded by m. Blocks below submitted are read, below claimed taken by a worker,
  // below written drained; writing is true while one thread drains.
  std::size_t submitted = 0, claimed = 0, written = 0;
  unsigned idleWorkers = 0;
  bool readerWaiting = false, writing = false, stop = false;
  Outcome outcome = Outcome::kDone;

  auto finish = [&](Outcome why) {
    if (outcome == Outcome::kDone) outcome = why;
    stop = true;
  };

  // Called with the lock held after a block is done: the thread that finds the next block
  // to write done and nobody writing drains every block done in order from there.
  auto writeReady = [&](std::unique_lock<std::mutex>& lock) {
    if (writing) return;
    writing = true;
    const std::size_t before = written;
    while (!stop && written < blocks && slots[written % ring].done) {
      Slot& s = slots[written % ring];
      lock.unlock();
      const Outcome result = !s.ok                       ? Outcome::kCompressionFailed
                             : drain(s.header, s.packed) ? Outcome::kDone
                                                         : Outcome::kWriteFailed;
      lock.lock();
      if (result != Outcome::kDone) {
        finish(result);
        break;
      }
      s.done = false;  // the slot may take a new block once the next one is made too
      ++written;
    }
    writing = false;
    if (readerWaiting && (written != before || stop)) spaceFreed.notify_one();
    if (stop) workReady.notify_all();
  };

  auto work = [&] {
    CMszipEncoder enc(level_);
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      ++idleWorkers;
      workReady.wait(lock, [&] { return stop || claimed < submitted; });
      --idleWorkers;
      if (stop) return;
      const std::size_t b = claimed++;
      lock.unlock();
      Slot& s = slots[b % ring];
      const bool ok = Pack(enc, b ? &slots[(b - 1) % ring] : nullptr, s);
      lock.lock();
      s.ok = ok;
      s.done = true;
      writeReady(lock);
    }
  };

  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads_; ++i) {
    try {
      workers.emplace_back(work);
    } catch (...) {
      break;  // fewer workers than asked
    }
  }
  if (workers.empty()) return RunHere(blocks, fill, drain);

  std::unique_lock<std::mutex> lock(m);
  for (std::size_t next = 0; next < blocks && !stop; ++next) {
    readerWaiting = true;
    spaceFreed.wait(lock, [&] { return stop || next - written < ring - 1; });
    readerWaiting = false;
    if (stop) break;
    Slot& s = slots[next % ring];
    lock.unlock();
    const bool read = fill(next, s.data);
    lock.lock();
    if (!read) {
      finish(Outcome::kReadFailed);
      break;
    }
    submitted = next + 1;
    if (idleWorkers) workReady.notify_one();
  }
  readerWaiting = true;
  spaceFreed.wait(lock, [&] { return stop || written == blocks; });
  stop = true;
  lock.unlock();
  workReady.notify_all();
  for (auto& w : workers) w.join();
  return outcome;
}

}  // namespace pelio::cab
