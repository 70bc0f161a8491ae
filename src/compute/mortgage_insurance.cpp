/*
 * Works out when mortgage insurance ends and what premiums are left, for the traditional and the
 * optional plan. InsuranceDatesOf replays the loan from its original balance to find the payments
 * at which fixed shares of the original value are reached. InsuranceEndOf weighs those dates
 * against the plan's own balances and keeps the earliest. Payment numbers count from the loan's
 * first payment and schedule months from the next one, so paymentsMade is added or subtracted
 * wherever the two meet.
 */
#include "compute/mortgage_insurance.h"

#include <algorithm>
#include <cmath>

#include "compute/monthly_interest.h"

namespace prepay {
namespace {

// Rounds to the nearest cent instead of cutting off: 0.29 * 100 is slightly below 29 in a double
// and would otherwise lose a cent.
long long WholeCents(double dollars) {
  return std::llround(dollars * 100);
}

}  // namespace

std::optional<double> OriginalValue(const MortgageInsurance& insurance) {
  // The price is ignored for a refinance, so without an appraisal there is no value and no
  // insurance dates.
  if (insurance.refinanced)
    return insurance.appraisedValue;
  if (insurance.homePrice && insurance.appraisedValue)
    return std::min(*insurance.homePrice, *insurance.appraisedValue);
  return insurance.homePrice ? insurance.homePrice : insurance.appraisedValue;
}

bool BalanceReaches(double balance, double value, int percent) {
  // Both sides are multiplied out in integers, so no division can blur the limit. For a value of
  // 200000 and 80 percent, 160000.00 reaches it and 160000.01 does not.
  return 100 * WholeCents(balance) <= percent * WholeCents(value);
}

std::optional<InsuranceDates> InsuranceDatesOf(const LoanTerms& terms, double monthlyPayment) {
  const std::optional<double> value = OriginalValue(terms.insurance);
  if (!value || !terms.insurance.monthlyPremium)
    return std::nullopt;
  InsuranceDates dates;
  dates.originalValue = *value;
  dates.monthlyPremium = *terms.insurance.monthlyPremium;
  dates.request = terms.insurance.request;
  dates.paymentsMade = terms.paymentsMade;
  // The midpoint of the term, with an odd term rounded up: 360 gives 180 and 361 gives 181.
  dates.finalTermination = static_cast<int16_t>((terms.termMonths + 1) / 2);
  double balance = terms.originalBalance;
  for (int16_t payment = 1; payment <= terms.termMonths; ++payment) {
    const double interest = MonthlyInterest(balance, terms.interestRate);
    balance = balance - (monthlyPayment - interest);
    // Zero means not reached yet, so only the first such payment is recorded. The loop starts at
    // 1, which keeps 0 free for that meaning.
    if (dates.scheduledCancellation == 0 && BalanceReaches(balance, *value, 80))
      dates.scheduledCancellation = payment;
    // A balance at 78 percent has also reached 80, so the cancellation is already set when the
    // loop stops. Both dates stay 0 if the term ends first.
    if (BalanceReaches(balance, *value, 78)) {
      dates.automaticTermination = payment;
      break;
    }
  }
  return dates;
}

int16_t ActualCancellation(const InsuranceDates& dates, double outstandingBalance,
                           const ScheduleTable& schedule, PlanBalance balance,
                           int16_t payoffMonth) {
  if (BalanceReaches(outstandingBalance, dates.originalValue, 80))
    return dates.paymentsMade;
  // Stops short of the payoff month, which the return below answers. With 24 payments made, a
  // balance reached in month 10 gives payment 34.
  for (int16_t month = 1; month < payoffMonth; ++month) {
    if (BalanceReaches(schedule(month).*balance, dates.originalValue, 80))
      return static_cast<int16_t>(dates.paymentsMade + month);
  }
  // Nothing is owed after the payoff.
  return static_cast<int16_t>(dates.paymentsMade + payoffMonth);
}

InsuranceEnd InsuranceEndOf(const InsuranceDates& dates, double outstandingBalance,
                            const ScheduleTable& schedule, PlanBalance balance,
                            int16_t payoffMonth) {
  // Starts from the midpoint, which always exists, so an end is found even when no other rule
  // applies.
  InsuranceEnd end{dates.finalTermination, InsuranceEndRule::Midpoint, 0, 0};
  // Of two rules that end with the same payment, the one named first in the law.
  const auto consider = [&end](std::optional<int16_t> payment, InsuranceEndRule rule) {
    if (payment &&
        (*payment < end.endPayment || (*payment == end.endPayment && rule < end.endedBy)))
      end = {*payment, rule, 0, 0};
  };
  // Turns the 0 of a date never reached into no date; compared as a payment number, it would win
  // against every rule. ActualCancellation is passed without this step, because its 0 is a real
  // answer: the balance is low enough before any payment is made.
  const auto given = [](int16_t payment) {
    return payment > 0 ? std::optional<int16_t>(payment) : std::nullopt;
  };
  if (dates.request) {
    consider(given(dates.scheduledCancellation), InsuranceEndRule::RequestScheduled);
    consider(ActualCancellation(dates, outstandingBalance, schedule, balance, payoffMonth),
             InsuranceEndRule::RequestActual);
  }
  consider(given(dates.automaticTermination), InsuranceEndRule::Automatic);
  // An end at payment 100 with 24 made leaves 76 premiums, or 60 if the plan pays off in month 60.
  // An end already passed leaves none. The inner max keeps the upper bound from falling below 0,
  // which clamp does not allow.
  end.premiumsLeft = static_cast<int16_t>(
      std::clamp<int>(end.endPayment - dates.paymentsMade, 0, std::max<int>(payoffMonth, 0)));
  end.premiumsRemaining =
      static_cast<double>(WholeCents(dates.monthlyPremium) * end.premiumsLeft) / 100;
  return end;
}

std::optional<PlanInsurance> PlanInsuranceOf(const LoanPlan& plan) {
  const std::optional<InsuranceDates> dates = InsuranceDatesOf(plan.terms, plan.monthlyPayment);
  // Both plans share these dates, since they come from the original loan; only the plan balances
  // and payoff months differ below.
  if (!dates)
    return std::nullopt;
  const double outstanding = plan.terms.outstandingBalance;
  return PlanInsurance{
      *dates,
      InsuranceEndOf(*dates, outstanding, plan.schedule, &ScheduleRow::TraditionalBalance,
                     plan.traditionalPayoffMonth),
      InsuranceEndOf(*dates, outstanding, plan.schedule, &ScheduleRow::OptionalBalance,
                     plan.optionalPayoffMonth)};
}

double PremiumsSaved(const PlanInsurance& insurance, const InsuranceEnd& end) {
  return static_cast<double>(WholeCents(insurance.traditional.premiumsRemaining) -
                             WholeCents(end.premiumsRemaining)) /
         100;
}

int MonthsSooner(const PlanInsurance& insurance, const InsuranceEnd& end) {
  return insurance.traditional.endPayment - end.endPayment;
}

std::string_view InsuranceEndRuleName(InsuranceEndRule rule) {
  switch (rule) {
    case InsuranceEndRule::RequestScheduled:
      return "request_scheduled";
    case InsuranceEndRule::RequestActual:
      return "request_actual";
    case InsuranceEndRule::Automatic:
      return "automatic";
    case InsuranceEndRule::Midpoint:
      return "midpoint";
  }
  return "";
}

PaymentDate PaymentNumberDate(const LoanTerms& terms, int paymentNumber) {
  // With 24 payments made, payment 25 is schedule month 1, the next one due.
  return ScheduleMonthDate(terms.entryDate(), paymentNumber - terms.paymentsMade);
}

CalendarMonth PaymentNumberMonth(const LoanTerms& terms, int paymentNumber) {
  return MonthOf(PaymentNumberDate(terms, paymentNumber));
}

}  // namespace prepay
