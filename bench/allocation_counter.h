#pragma once

#include <cstdint>

namespace prepay::bench {

// Heap allocations made through operator new since the program started.
int64_t AllocationCount();

}  // namespace prepay::bench
