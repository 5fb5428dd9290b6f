#pragma once
// How many threads a read-ahead (ReadAhead.h) starts, for the headers that only pass a count
// on without needing the read-ahead itself.
#include <cstddef>

namespace pelio {

// As many threads as the processors allow besides the caller's.
inline constexpr int kReadAheadAutomatic = -1;

// The threads a read-ahead of count files starts when asked for requested
// (kReadAheadAutomatic: one fewer than the usable processors): at most 8, one per 8 files.
int ReadAheadThreads(int requested, std::size_t count);

}  // namespace pelio
