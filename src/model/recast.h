#pragma once

#include <cstdint>
#include <optional>

#include "model/due_date.h"

namespace prepay {

// A recast as the adviser entered it: after the payment of `month` the lender
// solves the level payment again for what is still owed, for a fee.
struct RecastTerms {
  std::optional<CalendarMonth> month;
  double fee = 0;
  // The client's plan is the recast one (taken from the comparison).
  bool taken = false;

  bool operator==(const RecastTerms&) const = default;
};

// A recast in a schedule: from the month after `afterMonth` on, the optional
// plan's level payment is `payment`; the traditional plan keeps its own.
struct PaymentChange {
  int16_t afterMonth = 0;
  double payment = 0;

  bool operator==(const PaymentChange&) const = default;
};

}  // namespace prepay
