#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "machine/base/program_fault.h"

namespace prepay {

// Capacity of every month-indexed table: 40-year loans fit with room to spare.
inline constexpr int16_t MaxScheduleMonths = 600;

// A 1-based table of schedule months; every access is checked.
template <typename T>
class MonthTable {
 public:
  T& operator()(int month) { return values_[Index(month)]; }
  const T& operator()(int month) const { return values_[Index(month)]; }
  void Fill(const T& value) { values_.fill(value); }
  bool operator==(const MonthTable&) const = default;

 private:
  // The check stays a comparison where the table is read; the fault's message
  // is built apart.
  static std::size_t Index(int month) {
    if (month < 1 || month > MaxScheduleMonths) [[unlikely]]
      FaultOutside(month);
    return static_cast<std::size_t>(month - 1);
  }
  [[noreturn, gnu::noinline, gnu::cold]] static void FaultOutside(int month) {
    ProgramFault(std::out_of_range("schedule month " + std::to_string(month) + " outside 1.." +
                                   std::to_string(MaxScheduleMonths)));
  }
  std::array<T, MaxScheduleMonths> values_{};
};

}  // namespace prepay
