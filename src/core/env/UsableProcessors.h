#pragma once

namespace pelio {

// The processors this process may run on: its affinity set where the platform has one
// (a process started under taskset or in a container limited to a few cores gets that
// many), else the machine's count. At least 1.
unsigned UsableProcessorCount();

}  // namespace pelio
