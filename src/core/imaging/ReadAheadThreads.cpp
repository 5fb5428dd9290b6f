#include "imaging/ReadAheadThreads.h"

#include <algorithm>

#include "env/UsableProcessors.h"

namespace pelio {

namespace {

// A thread costs tens of microseconds to start and to end, what a few small pictures take
// to decode: below this many files per thread it would not pay for itself (a project of a
// handful of icons opens faster without).
constexpr std::size_t kFilesPerThread = 8;
// Beyond this, the threads mostly wait for the disk and the memory bus.
constexpr int kMostThreads = 8;

}  // namespace

int ReadAheadThreads(int requested, std::size_t count) {
  if (requested == kReadAheadAutomatic) requested = static_cast<int>(UsableProcessorCount()) - 1;
  const auto shared = static_cast<int>(std::min<std::size_t>(count / kFilesPerThread, kMostThreads));
  return std::max(0, std::min(requested, shared));
}

}  // namespace pelio
