#pragma once
// The parallel compression window of the cabinet writer: this thread reads the folder's
// data blocks in, worker threads compress them, make their entry headers (checksums) and
// write them out in order, so that reading is all this thread does per block. A block's
// history is the block before it, so a ring slot is reused only once the block after its
// occupant is written too: at most ring - 1 blocks are in flight, which bounds memory to
// a few MB whatever the folder's size. The output is the same for any number of threads.
#include <cstddef>
#include <functional>
#include <vector>

#include "cabinet/CabFormat.h"

namespace pelio::cab {

class CBlockPipeline {
 public:
  enum class Outcome { kDone, kReadFailed, kCompressionFailed, kWriteFailed };
  // Fills data with block number block (sized by the callee); false stops the run.
  // Called on this thread, in block order.
  using Fill = std::function<bool(std::size_t block, std::vector<unsigned char>& data)>;
  // Takes the next block in order, its entry header and compressed bytes; false stops
  // the run. Called in block order, one call at a time, on whichever thread holds the
  // next block to write.
  using Drain = std::function<bool(const DataEntryHeader& header, const std::vector<unsigned char>& packed)>;

  // threads workers (at least one block each); 1 compresses on the calling thread.
  CBlockPipeline(unsigned threads, int level) : threads_(threads ? threads : 1), level_(level) {}

  Outcome Run(std::size_t blocks, const Fill& fill, const Drain& drain);

 private:
  Outcome RunHere(std::size_t blocks, const Fill& fill, const Drain& drain);

  unsigned threads_;
  int level_;
};

}  // namespace pelio::cab
