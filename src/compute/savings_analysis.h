#pragma once

#include <cstdint>
#include <optional>

#include "model/loan_plan.h"

namespace prepay {

// The figures with which the summary argues for the optional plan.
struct SavingsFigures {
  double investmentRate = 0;
  double firstYearExtra = 0;
  double paymentsEliminated = 0;
  double firstYearInterestSaving = 0;
  int16_t monthsRemainingAtOptionalPayoff = 0;
  double equityAfter10Years = 0;
  double equityAfter5Years = 0;
  double presentValue = 0;
  double totalBenefit = 0;
  // Annual percent rate at which the extras grow to totalBenefit by the optional
  // payoff; nullopt when the search has no answer (no extras, no benefit, a flat or
  // degenerate secant, or no settling within kMaxRateOfReturnPasses).
  std::optional<double> equivalentRateOfReturn;
  double totalAvailable = 0;
  int passes = 0;  // passes the rate-of-return search ran
};

inline constexpr int kMaxRateOfReturnPasses = 100;

// Computes SavingsFigures from a plan and the rate, in percent a year, at which the
// client could invest; a pure function of the two. Every figure is finite.
// - A plan without a built schedule (the empty one) gives all zeros and no rate of return.
// - Investment rate 0 (or one too small to change a monthly factor) gives the
//   limit of the present value: the remaining months times monthlyPayment.
// - firstYearExtra counts only the extras actually paid: months 1..12, or up to
//   the optional payoff month when the plan ends sooner.
// - The payments-eliminated walk stops at traditionalPayoffMonth: with no payment
//   from month 12 on it is 0, and extras larger than the principal still owed
//   eliminate all remaining payments and no more.
// - An optional plan that ends later than the traditional one (negative extras)
//   gives a negative payoff gap and present value, by the same rules.
SavingsFigures SavingsAnalysis(const LoanPlan& plan, double investmentRate);

// The extras of months 1..optionalPayoffMonth compounded monthly at an annual percent
// rate up to the optional payoff month; the payoff month's own extra earns nothing.
double FutureValueOfExtras(const LoanPlan& plan, double rate);

}  // namespace prepay
