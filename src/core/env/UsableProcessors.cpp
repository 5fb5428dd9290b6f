/*
 * Counts the bits of the process's affinity mask, falling back to the standard library's figure.
 */
#include "env/UsableProcessors.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace pelio {

unsigned UsableProcessorCount() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  // Fails when the kernel's mask is larger than cpu_set_t; the fallback below then answers.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
#elif defined(_WIN32)
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process) {
    unsigned n = 0;
    // Each round clears the lowest set bit: 1011, 1010, 1000, 0 gives 3.
    for (; process; process &= process - 1) ++n;
    return n;
  }
#endif
  const unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown.
  return n ? n : 1;
}

}  // namespace pelio
