/*
 * Places a recast in the loan's schedule and prices it. Calendar months become schedule months,
 * which CheckRecast tests against the term and the payoff of an already built plan. RecastPayment
 * and FeePaybackMonths then work out the figures without repeating that check.
 */
#include "compute/recast.h"

#include <algorithm>
#include <cmath>

#include "compute/payment_solver.h"
#include "model/numeric.h"

namespace prepay {

int ScheduleMonthOf(const LoanTerms& terms, const CalendarMonth& month) {
  return MonthsBetween(MonthOf(terms.entryDate()), month) + 1;
}

int RecastMonthsLeft(const LoanTerms& terms, int recastMonth) {
  return terms.termMonths - terms.paymentsMade - recastMonth;
}

RecastCheck CheckRecast(const LoanPlan& plan, const CalendarMonth& month) {
  const int recastMonth = ScheduleMonthOf(plan.terms, month);
  if (recastMonth < 1 || recastMonth > plan.terms.termMonths - plan.terms.paymentsMade)
    return RecastCheck::OutsidePlan;
  // The payoff month itself is refused too: with a payoff in month 200, month 199 passes and 200
  // does not.
  if (recastMonth >= plan.optionalPayoffMonth)
    return RecastCheck::AfterPayoff;
  if (RecastMonthsLeft(plan.terms, recastMonth) < 1)
    return RecastCheck::NoMonthLeft;
  return RecastCheck::Accepted;
}

bool RecastFits(const LoanPlan& plan) {
  const auto& month = plan.terms.recast.month;
  return !month || CheckRecast(plan, *month) == RecastCheck::Accepted;
}

std::string DropRecastMonth(LoanTerms& terms) {
  if (!terms.recast.month)
    return {};
  // Copied before the reset because the message still names the month.
  const CalendarMonth month = *terms.recast.month;
  terms.recast.month.reset();
  terms.recast.taken = false;
  return "Recast month " + SpelledMonthAndYear(month) + " is outside the plan now: dropped";
}

std::string_view RecastRefusal(RecastCheck check) {
  switch (check) {
    case RecastCheck::Accepted:
      return "";
    case RecastCheck::OutsidePlan:
      return "is not a payment month of the plan";
    case RecastCheck::AfterPayoff:
      return "is not before the plan is paid off";
    case RecastCheck::NoMonthLeft:
      return "leaves no month of the term to pay";
  }
  return "";
}

double RecastPayment(const LoanTerms& terms, double balanceAfter, int recastMonth) {
  LoanTerms remaining;
  remaining.originalBalance = balanceAfter;
  // The solver gets at least one month, even when the recast month is at or past the term's end.
  remaining.termMonths = static_cast<int16_t>(std::max(1, RecastMonthsLeft(terms, recastMonth)));
  remaining.interestRate = terms.interestRate;
  // A finite balance over at least one month always has a payment.
  return LevelPayment(remaining).value();
}

std::optional<int16_t> FeePaybackMonths(double fee, double paymentDrop) {
  // Compared in whole cents, so a drop under half a cent counts as none and never becomes the
  // divisor.
  const long long drop = std::llround(paymentDrop * 100);
  if (drop <= 0)
    return std::nullopt;
  const long long feeCents = std::max(0LL, std::llround(fee * 100));
  // Integer division rounded up: a 250.00 fee and a 40.10 drop give (25000 + 4009) / 4010 = 7
  // months.
  return StoreInt16(static_cast<double>((feeCents + drop - 1) / drop));
}

}  // namespace prepay
