/*
 * Judges a loan's entered values and edits its month table of extra payments. The plain checks
 * compare one value with the header's constants, after rounding it to 16 bits where the field is a
 * whole number. The payoff checks run a trial schedule, and the plan checks run ComputeLoan with
 * the recast switched off. The table functions share one idea: a month of the term that differs
 * from the rounded level amount is a lump sum, so the term and the earlier level must be right
 * before they are called.
 */
#include "compute/loan_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "compute/loan_computation.h"
#include "compute/monthly_interest.h"
#include "compute/schedule_builder.h"
#include "machine/screen/cp437.h"
#include "model/numeric.h"

namespace prepay {
namespace {

// The fit is asked first, so StoreInt16 sees only values that 16 bits can hold. The limits then
// apply to the rounded number: as a term, 480.4 is stored as 480 and passes, while 0.4 becomes 0
// and is refused.
bool InRange(double value, double low, double high) {
  return FitsInt16(value) && StoreInt16(value) >= low && StoreInt16(value) <= high;
}

// 31 to 99 are the 1900s, 30 and below the 2000s; 100 and later stay.
int16_t FourDigitYear(int16_t year) {
  if (year >= 1960)
    return year;
  // The pivot lies between 30 and 31: 31 gives 1931 and 30 gives 2030. Only years below 100 are
  // added to, so the sums stay within 16 bits.
  if (year >= 31 && year <= 99)
    return static_cast<int16_t>(year + 1900);
  if (year <= 30)
    return static_cast<int16_t>(year + 2000);
  return year;
}

}  // namespace

std::string LimitText(double limit) {
  // Plain to_chars picks the shorter of fixed and scientific form and would write 1000000000 as
  // 1e+09, so whole numbers go through long long. The 1e15 bound keeps the cast in range and turns
  // infinity away.
  if (limit == std::trunc(limit) && std::fabs(limit) < 1e15)
    return std::to_string(static_cast<long long>(limit));
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, limit);
  return std::string(text, written.ptr);
}

BalanceCheck CheckBalance(double value) {
  // Negated rather than written as value <= 0, so that a NaN is reported here and not as
  // AboveLargest.
  if (!(value > 0))
    return BalanceCheck::NotAboveZero;
  return value <= kLargestBalance ? BalanceCheck::Accepted : BalanceCheck::AboveLargest;
}

bool OriginalBalanceAccepted(double value) {
  return CheckBalance(value) == BalanceCheck::Accepted;
}

bool TermAccepted(double value) {
  return InRange(value, 1, kLongestTerm);
}

bool InterestRateAccepted(double rate) {
  return rate >= kLowestInterestRate && rate <= kHighestInterestRate;
}

bool LevelPaymentRepays(const LoanTerms& terms, double monthlyPayment) {
  // A payment no larger than the first month's interest never lowers the balance, so no schedule
  // is tried. For 100000 at 6 percent that interest is 500.00: a payment of 500.00 is refused, and
  // 500.01 goes on to the trial schedule.
  if (monthlyPayment <= 0 ||
      monthlyPayment <= MonthlyInterest(terms.originalBalance, terms.interestRate)) {
    return false;
  }
  return LevelPaymentPaysOff(terms, monthlyPayment, terms.originalBalance);
}

PaymentsMadeCheck CheckPaymentsMade(double value, int16_t termMonths) {
  // A positive number too big for 16 bits, such as 40000, must be caught before the next test,
  // which would call it BelowZero.
  if (value > 0 && !FitsInt16(value))
    return PaymentsMadeCheck::AboveTerm;
  if (!FitsInt16(value) || StoreInt16(value) < 0)
    return PaymentsMadeCheck::BelowZero;
  return StoreInt16(value) > termMonths ? PaymentsMadeCheck::AboveTerm
                                        : PaymentsMadeCheck::Accepted;
}

bool OutstandingBalanceAccepted(double value) {
  return CheckBalance(value) == BalanceCheck::Accepted;
}

bool LevelPaymentPaysOff(const LoanTerms& terms, double monthlyPayment, double outstandingBalance) {
  // The level payment alone: the extras are decided later.
  LoanTerms probe;
  // Only the rate and the balance are carried over; the month table, the recast and the rest keep
  // the defaults of a new LoanTerms.
  probe.interestRate = terms.interestRate;
  probe.outstandingBalance = outstandingBalance;
  return SchedulePaysOffWithinCapacity(probe, monthlyPayment);
}

bool MonthAccepted(int16_t month) {
  return month >= 1 && month <= 12;
}

bool DayAccepted(int16_t day) {
  return day >= 1 && day <= 31;
}

std::optional<int16_t> AcceptedYear(double typed) {
  if (!FitsInt16(typed))
    return std::nullopt;
  // The two-digit rule runs before the range check, so 99 is judged as 1999. The latest year taken
  // is 9949, which leaves 50 years before a fifth digit.
  const int16_t year = FourDigitYear(StoreInt16(typed));
  if (!PaymentYearAccepted(year))
    return std::nullopt;
  return year;
}

bool PaymentYearAccepted(int year) {
  return year >= kFirstPaymentYear && year <= kLastPaymentYear;
}

bool NameTextFits(std::string_view utf8) {
  // Measured after conversion, because a letter such as é takes two bytes in UTF-8 but one place
  // on the screen.
  return Utf8ToCp437(utf8).size() <= static_cast<std::size_t>(kLongestNameText);
}

bool WholeDollarsFit(double amount) {
  return FitsInt16(amount);
}

void SpreadExtraPayment(LoanTerms& terms, double amount) {
  // Rounded once for all months. The amount is not checked here, so callers must have asked
  // WholeDollarsFit.
  const int16_t dollars = StoreInt16(amount);
  const int lastMonth = std::min<int>(terms.termMonths, MaxScheduleMonths);
  for (int month = 1; month <= lastMonth; ++month) terms.extraPayments(month) = dollars;
}

void ApplyExtraPayment(LoanTerms& terms, double amount) {
  if (amount > 0) {
    SpreadExtraPayment(terms, amount);
  } else if (amount == 0) {
    terms.extraPayments.Fill(0);
  }
}

int ChangeExtraPayment(LoanTerms& terms, double amount, int16_t tableTermMonths) {
  // Read before the next line overwrites the amount; otherwise no month could be recognised as
  // holding the earlier level.
  const int16_t earlierLevel = LevelExtraDollars(terms.optionalExtraPayment);
  terms.optionalExtraPayment = amount;
  if (amount <= 0) {
    ApplyExtraPayment(terms, amount);
    return 0;
  }
  const int16_t level = StoreInt16(amount);
  const int lastMonth = std::min<int>(terms.termMonths, MaxScheduleMonths);
  int kept = 0;
  for (int month = 1; month <= lastMonth; ++month) {
    int16_t& entered = terms.extraPayments(month);
    // With an earlier level of 100 and 5000 in month 12, a new 150 replaces each 100, leaves the
    // 5000 and returns 1. Months past the earlier term take the new level whatever they hold, or
    // their zeros would count as lump sums when a term grows from 360 to 480. A lump sum equal to
    // the earlier level cannot be told apart and changes too.
    if (entered == earlierLevel || month > tableTermMonths) {
      entered = level;
    } else {
      ++kept;
    }
  }
  return kept;
}

void ClearExtrasAfterTerm(LoanTerms& terms) {
  // The lower bound of 0 makes a negative term start at month 1, the first index of the table.
  for (int month = std::max<int>(terms.termMonths, 0) + 1; month <= MaxScheduleMonths; ++month)
    terms.extraPayments(month) = 0;
}

int16_t LevelExtraDollars(double amount) {
  return amount > 0 ? StoreInt16(amount) : int16_t{0};
}

std::vector<LumpSum> LumpSums(const ExtraPaymentTable& entered, double levelAmount,
                              int16_t termMonths) {
  const int16_t level = LevelExtraDollars(levelAmount);
  const int lastMonth = std::min<int>(termMonths, MaxScheduleMonths);
  std::vector<LumpSum> sums;
  for (int month = 1; month <= lastMonth; ++month) {
    // A month set to 0 under a level of 100 is listed as well, with amount 0, so a skipped month
    // is not lost.
    if (entered(month) != level)
      sums.push_back({month, entered(month)});
  }
  return sums;
}

bool InvestmentRateAccepted(double rate) {
  return rate > kInvestmentRateBelow && rate < kInvestmentRateAbove;
}

bool ThirteenthMonthAccepted(double month) {
  return InRange(month, 1, 12);
}

std::optional<CalendarMonth> AcceptedTargetPayoff(double month, double typedYear) {
  const std::optional<int16_t> year = AcceptedYear(typedYear);
  if (!ThirteenthMonthAccepted(month) || !year)
    return std::nullopt;
  return CalendarMonth{*year, StoreInt16(month)};
}

bool TargetSavingAccepted(double dollars) {
  return dollars > 0 && dollars <= kLargestTargetSaving;
}

bool HomeValueAccepted(double dollars) {
  return dollars > 0 && dollars <= kLargestHomeValue;
}

bool MonthlyPremiumAccepted(double dollars) {
  return dollars > 0 && dollars <= kLargestMonthlyPremium;
}

bool RecastFeeAccepted(double dollars) {
  return dollars >= 0 && dollars <= kLargestRecastFee;
}

namespace {

// The extras are judged on the level payment: a recast taken may end a month
// after the traditional plan by the cents of its own payment.
Result<LoanPlan> LevelPaymentPlan(const LoanTerms& terms) {
  // Works on a copy, so the caller's terms keep their recast choice.
  LoanTerms levelPayment = terms;
  levelPayment.recast.taken = false;
  return ComputeLoan(levelPayment);
}

PlanCheck Judged(const Result<LoanPlan>& plan) {
  // Every error of ComputeLoan ends here, also the one for terms that have no payment to solve.
  // Equal payoff months are accepted, so extras that shorten nothing are no reason to refuse.
  if (!plan)
    return PlanCheck::ExceedsCapacity;
  return plan->optionalPayoffMonth > plan->traditionalPayoffMonth ? PlanCheck::PaysOffLater
                                                                  : PlanCheck::Accepted;
}

}  // namespace

PlanCheck CheckPlan(const LoanTerms& terms) {
  return Judged(LevelPaymentPlan(terms));
}

Result<std::unique_ptr<LoanPlan>, PlanCheck> CheckedPlan(const LoanTerms& terms) {
  Result<LoanPlan> plan = LevelPaymentPlan(terms);
  // Judged must come before the plan is dereferenced: it turns an error into ExceedsCapacity, so
  // the move below is reached only with a plan present.
  if (const PlanCheck check = Judged(plan); check != PlanCheck::Accepted)
    return check;
  return std::make_unique<LoanPlan>(std::move(*plan));
}

}  // namespace prepay
