/*
 * Keeps one atomic number in an anonymous shared mapping, which a fork passes on without copying;
 * each process unmaps its own view.
 */
#include "machine/system/shared_counter.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace prepay {

Result<SharedCounter> SharedCounter::Make() {
  // An atomic built on a lock might not work between processes.
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
  void* shared = ::mmap(nullptr, sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED)
    return Error{std::strerror(errno)};
  return SharedCounter(new (shared) std::atomic<std::uint64_t>(0));
}

SharedCounter::~SharedCounter() {
  if (value_ != nullptr)
    ::munmap(value_, sizeof *value_);
}

}  // namespace prepay
