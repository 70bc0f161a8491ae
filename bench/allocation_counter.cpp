#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The benchmarks replace the global allocator to count, so that a benchmark can show
// that its loop allocates nothing.
namespace {
std::atomic<int64_t> allocations{0};
}

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace prepay::bench {

int64_t AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

}  // namespace prepay::bench
