#pragma once

namespace prepay {

// An annual rate in percent is this many times its monthly rate as a fraction.
inline constexpr double kPercentMonthsAYear = 1200;

// What a balance grows by in one month at an annual percent rate: 1 + r / 1200.
inline double MonthlyFactor(double annualPercent) {
  return annualPercent / kPercentMonthsAYear + 1;
}

// A rate as the summary prints it, two decimals, and as the exports give it.
double RateAsShown(double annualPercent);

}  // namespace prepay
