#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "machine/base/result.h"

namespace prepay {

// A count from 0 that this process and the children it forks afterwards share,
// in memory mapped for it alone.
class SharedCounter {
 public:
  // The error is the system's reason.
  static Result<SharedCounter> Make();
  SharedCounter(SharedCounter&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  SharedCounter& operator=(SharedCounter&&) = delete;
  SharedCounter(const SharedCounter&) = delete;
  ~SharedCounter();

  // The count so far, counted on by one: each process gets numbers of its own.
  std::uint64_t Next() { return value_->fetch_add(1); }
  std::uint64_t Count() const { return value_->load(); }

 private:
  explicit SharedCounter(std::atomic<std::uint64_t>* value) : value_(value) {}

  std::atomic<std::uint64_t>* value_;
};

}  // namespace prepay
