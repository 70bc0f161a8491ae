#pragma once

#include <chrono>
#include <optional>

namespace prepay {

// A recast as the adviser entered it: after the payment of `month` the lender
// solves the level payment again for what is still owed, for a fee.
struct RecastTerms {
  std::optional<std::chrono::year_month> month;
  double fee = 0;

  bool operator==(const RecastTerms&) const = default;
};

}  // namespace prepay
