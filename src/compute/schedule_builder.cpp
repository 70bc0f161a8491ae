#include "compute/schedule_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "compute/monthly_interest.h"
#include "model/money.h"
#include "model/numeric.h"

namespace prepay {
namespace {

// What one month did to one plan.
struct PlanMonth {
  double interest = 0;
  double payment = 0;
  double principal = 0;
  bool finalPayment = false;
};

// A month of a plan that still owes: the full payment while balance and interest
// exceed it, else the final payment of interest and balance, which leaves exactly 0.
PlanMonth OwingMonth(double& balance, double interest, double payment, double regularPrincipal) {
  if (balance + interest > payment) {
    balance = balance - regularPrincipal;
    return {interest, payment, regularPrincipal, false};
  }
  const PlanMonth month{interest, interest + balance, balance, true};
  balance = 0;
  return month;
}

Error NotPaidOff() {
  return Error{"the payments do not pay off the loan within " + std::to_string(MaxScheduleMonths) +
               " months"};
}

// What a walk of both plans finds besides the months' rows.
struct WalkedFigures {
  int16_t length = 0;
  int16_t traditionalPayoffMonth = 0;
  int16_t optionalPayoffMonth = 0;
  double totalTraditionalInterest = 0;
  double totalOptionalInterest = 0;
  double traditionalBalanceAt60 = 0;
  double optionalBalanceAt60 = 0;
  double traditionalBalanceAt120 = 0;
  double optionalBalanceAt120 = 0;
  double traditionalBalanceAtOptionalPayoff = 0;
};

// Walks both plans month by month until both are paid off: the payoffs, totals
// and balances, and, into `rows` when given, a row of each month and the
// extras actually paid (the optional final payment's extra cut to what it
// needed); on the error it may have written any rows up to MaxScheduleMonths.
// The error when that takes more than MaxScheduleMonths months or a figure is
// not a number. Reads the terms only, so the same walk, without rows, answers
// the capacity question.
Result<WalkedFigures> WalkSchedule(const LoanTerms& terms, double payment,
                                   const std::optional<PaymentChange>& change, LoanPlan* rows) {
  const double rate = terms.interestRate;
  if (!std::isfinite(terms.outstandingBalance) || !std::isfinite(payment) || !std::isfinite(rate))
    return NotPaidOff();

  if (rows)
    rows->extraPayments = terms.extraPayments;
  WalkedFigures walked;
  double traditional = terms.outstandingBalance;
  double optional = terms.outstandingBalance;
  for (int16_t month = 1; month <= MaxScheduleMonths; ++month) {
    // Month 1 is always paid, whatever the balance; later months only while owing.
    const bool firstMonth = month == 1;
    const double extra = terms.extraPayments(month);

    PlanMonth traditionalMonth;
    if (firstMonth || traditional > 0) {
      const double interest = MonthlyInterest(traditional, rate);
      traditionalMonth = OwingMonth(traditional, interest, payment, payment - interest);
      walked.totalTraditionalInterest += interest;
      if (traditional <= 0) {
        walked.traditionalPayoffMonth = month;
      }
    }

    PlanMonth optionalMonth;
    if (firstMonth || optional > 0) {
      const double interest = MonthlyInterest(optional, rate);
      const double level = change && month > change->afterMonth ? change->payment : payment;
      const double pay = extra + level;
      const double regularPrincipal = firstMonth ? (extra - interest) + level : pay - interest;
      const double owed = optional;
      optionalMonth = OwingMonth(optional, interest, pay, regularPrincipal);
      walked.totalOptionalInterest += interest;
      if (optionalMonth.finalPayment && rows) {
        const int16_t needed = StoreInt16((owed - level) + interest);
        rows->extraPayments(month) = needed < 0 ? int16_t{0} : needed;
      }
      if (optional <= 0) {
        walked.optionalPayoffMonth = month;
        walked.traditionalBalanceAtOptionalPayoff = traditional;
      }
    }

    if (month == 60) {
      walked.traditionalBalanceAt60 = traditional;
      walked.optionalBalanceAt60 = optional;
    }
    if (month == 120) {
      walked.traditionalBalanceAt120 = traditional;
      walked.optionalBalanceAt120 = optional;
    }
    if (rows) {
      rows->schedule(month) = ScheduleRow{traditional,
                                          optional,
                                          traditionalMonth.interest,
                                          optionalMonth.interest,
                                          traditionalMonth.payment,
                                          optionalMonth.payment,
                                          traditionalMonth.principal,
                                          optionalMonth.principal};
    }

    if (traditional <= 0 && optional <= 0) {
      walked.length = month;
      if (!std::isfinite(walked.totalTraditionalInterest) ||
          !std::isfinite(walked.totalOptionalInterest))
        return NotPaidOff();
      return walked;
    }
  }
  return NotPaidOff();
}

// Month 1 is the next payment's date; each row after it is one calendar month later
// on the same day, which may exceed the length of that month.
void WritePaymentDates(LoanPlan& plan, int16_t length) {
  const LoanTerms& terms = plan.terms;
  const PaymentDate next = terms.entryDate();
  for (int16_t row = 1; row <= length; ++row) plan.paymentDates(row) = ScheduleMonthDate(next, row);
}

PayoffGap PayoffGapOf(const LoanPlan& plan) {
  const PaymentDate& traditional = plan.paymentDates(plan.traditionalPayoffMonth);
  const PaymentDate& optional = plan.paymentDates(plan.optionalPayoffMonth);
  int years = traditional.Year - optional.Year;
  int months = traditional.Month - optional.Month;
  if (months < 0) {
    years -= 1;
    months += 12;
  }
  return {static_cast<int16_t>(years), static_cast<int16_t>(months)};
}

double AverageOptionalPayment(const LoanPlan& plan) {
  const int16_t payoff = plan.optionalPayoffMonth;
  // A payoff month whose extra is 0 was finished by the level payment alone.
  const int monthsWithExtra = plan.extraPayments(payoff) != 0 ? payoff : payoff - 1;
  return monthsWithExtra > 0 ? plan.totalOptionalExtra / monthsWithExtra : 0;
}

double TotalExtraPaid(const LoanPlan& plan) {
  double total = 0;
  for (int month = 1; month <= plan.optionalPayoffMonth; ++month) total += ExtraPaid(plan, month);
  return Cents(total);
}

// Zeroes the rows from `first` on that a plan built before wrote (through
// `written`), so that only the new plan's rows are other than zero.
void ClearRowsFrom(LoanPlan& plan, int first, int written) {
  for (int row = first; row <= written; ++row) {
    plan.schedule(row) = ScheduleRow{};
    plan.paymentDates(row) = PaymentDate{};
  }
}

Status BuildScheduleInto(LoanPlan& plan, const LoanTerms& terms, double monthlyPayment,
                         const std::optional<PaymentChange>& change) {
  // Rows after a built plan's length are zero already.
  const int16_t written = plan.scheduleLength;
  const Result<WalkedFigures> walked = WalkSchedule(terms, monthlyPayment, change, &plan);
  if (!walked) {
    // Rare: the whole tables are cleared, and the plan is an empty one again.
    plan.schedule.Fill(ScheduleRow{});
    plan.paymentDates.Fill(PaymentDate{});
    plan.scheduleLength = 0;
    return walked.error();
  }
  plan.scheduleLength = walked->length;
  plan.traditionalPayoffMonth = walked->traditionalPayoffMonth;
  plan.optionalPayoffMonth = walked->optionalPayoffMonth;
  plan.totalTraditionalInterest = walked->totalTraditionalInterest;
  plan.totalOptionalInterest = walked->totalOptionalInterest;
  plan.traditionalBalanceAt60 = walked->traditionalBalanceAt60;
  plan.optionalBalanceAt60 = walked->optionalBalanceAt60;
  plan.traditionalBalanceAt120 = walked->traditionalBalanceAt120;
  plan.optionalBalanceAt120 = walked->optionalBalanceAt120;
  plan.traditionalBalanceAtOptionalPayoff = walked->traditionalBalanceAtOptionalPayoff;
  ClearRowsFrom(plan, plan.scheduleLength + 1, written);
  plan.terms = terms;
  plan.monthlyPayment = monthlyPayment;
  plan.paymentsRemaining = 0;
  plan.setNextPayment(terms.entryDate());
  plan.insurance.reset();
  plan.recast = change;
  WritePaymentDates(plan, plan.scheduleLength);
  plan.payoffGap = PayoffGapOf(plan);

  double totalExtra = 0;
  for (int month = 1; month <= plan.optionalPayoffMonth; ++month) {
    totalExtra += plan.extraPayments(month);
  }
  plan.totalOptionalExtra = totalExtra;
  plan.totalExtraPaid = TotalExtraPaid(plan);
  plan.interestSaved = plan.totalTraditionalInterest - plan.totalOptionalInterest;
  plan.averageOptionalPayment = AverageOptionalPayment(plan);
  return Done{};
}

Result<LoanPlan> BuildSchedule(const LoanTerms& terms, double monthlyPayment,
                               const std::optional<PaymentChange>& change) {
  // Made in place and returned on every path: the plan is built where the
  // caller keeps it, never copied there.
  Result<LoanPlan> built(std::in_place);
  if (Status done = BuildScheduleInto(*built, terms, monthlyPayment, change); !done)
    built = done.error();
  return built;
}

}  // namespace

Result<LoanPlan> ScheduleBuilder(const LoanTerms& terms, double monthlyPayment) {
  return BuildSchedule(terms, monthlyPayment, std::nullopt);
}

Result<LoanPlan> ScheduleBuilder(const LoanTerms& terms, double monthlyPayment,
                                 const PaymentChange& change) {
  return BuildSchedule(terms, monthlyPayment, change);
}

double ExtraPaid(const LoanPlan& plan, int month) {
  if (month > plan.optionalPayoffMonth)
    return 0;
  if (month < plan.optionalPayoffMonth)
    return plan.extraPayments(month);
  const double level =
      plan.recast && month > plan.recast->afterMonth ? plan.recast->payment : plan.monthlyPayment;
  return std::max(0.0, Cents(Cents(plan.schedule(month).OptionalPayment) - Cents(level)));
}

Status ScheduleBuilderInto(LoanPlan& plan, const LoanTerms& terms, double monthlyPayment,
                           const std::optional<PaymentChange>& change) {
  return BuildScheduleInto(plan, terms, monthlyPayment, change);
}

bool SchedulePaysOffWithinCapacity(const LoanTerms& terms, double monthlyPayment) {
  return WalkSchedule(terms, monthlyPayment, std::nullopt, nullptr).ok();
}

}  // namespace prepay
