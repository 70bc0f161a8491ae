#pragma once

#include <cmath>

namespace prepay {

// One month's interest on a balance at an annual percent rate, always a whole number
// of cents. Both divisions stay divisions and the steps stay in this order: a
// reciprocal multiply or a fused multiply-add would move cents in long schedules.
inline double MonthlyInterest(double balance, double interestRate) {
  double cents = balance * interestRate;
  cents = cents / 12;
  cents = cents + 0.5;
  cents = std::floor(cents);  // towards minus infinity, also for a negative balance
  return cents / 100;
}

}  // namespace prepay
