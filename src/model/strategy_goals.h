#pragma once

#include <cstdint>
#include <optional>

#include "model/due_date.h"

namespace prepay {

// What the adviser asked of the comparison of payment strategies; a goal left
// empty is not shown.
struct StrategyGoals {
  // The calendar month of the 13th payment; none: the next payment's month.
  std::optional<int16_t> thirteenthMonth;
  // Mortgage-free in or before this month.
  std::optional<CalendarMonth> targetPayoff;
  // At least this much interest saved, in dollars.
  std::optional<double> targetSaving;

  bool operator==(const StrategyGoals&) const = default;
};

}  // namespace prepay
