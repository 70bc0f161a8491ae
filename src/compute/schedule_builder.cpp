#include "compute/schedule_builder.h"

#include <cmath>
#include <optional>

#include "compute/monthly_interest.h"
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

// Everything a walk through both plans finds besides the rows themselves.
struct ScheduleTotals {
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
  std::optional<int16_t> payoffExtra;  // the extra the optional final payment needed
};

// Walks both plans month by month, handing each row to writeRow, until both are paid
// off; nullopt when that takes more than MaxScheduleMonths months or a figure is not
// a number. Reads the model only, so the same walk answers the capacity question.
template <typename RowSink>
std::optional<ScheduleTotals> WalkSchedule(const MortgageModel& model, RowSink&& writeRow) {
  const MortgageRecord& record = model.record;
  const double payment = record.monthlyPayment;
  const double rate = record.interestRate;
  if (!std::isfinite(record.outstandingBalance) || !std::isfinite(payment) ||
      !std::isfinite(rate)) {
    return std::nullopt;
  }

  ScheduleTotals totals;
  double traditional = record.outstandingBalance;
  double optional = record.outstandingBalance;
  for (int16_t month = 1; month <= MaxScheduleMonths; ++month) {
    // Month 1 is always paid, whatever the balance; later months only while owing.
    const bool firstMonth = month == 1;
    const double extra = model.extraPayments(month);

    PlanMonth traditionalMonth;
    if (firstMonth || traditional > 0) {
      const double interest = MonthlyInterest(traditional, rate);
      traditionalMonth = OwingMonth(traditional, interest, payment, payment - interest);
      totals.totalTraditionalInterest += interest;
      if (traditional <= 0) {
        totals.traditionalPayoffMonth = month;
      }
    }

    PlanMonth optionalMonth;
    if (firstMonth || optional > 0) {
      const double interest = MonthlyInterest(optional, rate);
      const double pay = extra + payment;
      const double regularPrincipal = firstMonth ? (extra - interest) + payment : pay - interest;
      const double owed = optional;
      optionalMonth = OwingMonth(optional, interest, pay, regularPrincipal);
      totals.totalOptionalInterest += interest;
      if (optionalMonth.finalPayment) {
        const int16_t needed = StoreInt16((owed - payment) + interest);
        totals.payoffExtra = needed < 0 ? int16_t{0} : needed;
      }
      if (optional <= 0) {
        totals.optionalPayoffMonth = month;
        totals.traditionalBalanceAtOptionalPayoff = traditional;
      }
    }

    if (month == 60) {
      totals.traditionalBalanceAt60 = traditional;
      totals.optionalBalanceAt60 = optional;
    }
    if (month == 120) {
      totals.traditionalBalanceAt120 = traditional;
      totals.optionalBalanceAt120 = optional;
    }
    writeRow(month,
             ScheduleRow{traditional, optional, traditionalMonth.interest, optionalMonth.interest,
                         traditionalMonth.payment, optionalMonth.payment,
                         traditionalMonth.principal, optionalMonth.principal});

    if (traditional <= 0 && optional <= 0) {
      if (!std::isfinite(totals.totalTraditionalInterest) ||
          !std::isfinite(totals.totalOptionalInterest)) {
        return std::nullopt;
      }
      totals.length = month;
      return totals;
    }
  }
  return std::nullopt;
}

// Month 1 is the next payment's date; each row after it is one calendar month later
// on the same day, which may exceed the length of that month.
void WritePaymentDates(MortgageModel& model, int16_t length) {
  const MortgageRecord& record = model.record;
  int month = record.entryMonth;
  int year = record.entryYear;
  for (int16_t row = 1; row <= length; ++row) {
    model.paymentDates(row) = {static_cast<int16_t>(year), static_cast<int16_t>(month),
                               record.entryDay};
    if (month >= 12) {
      month = 1;
      ++year;
    } else {
      ++month;
    }
  }
}

// Rows past the schedule read as zero, so no earlier loan's figures show through.
void ClearRowsAfter(MortgageModel& model, int16_t length) {
  for (int row = length + 1; row <= MaxScheduleMonths; ++row) {
    model.schedule(row) = ScheduleRow{};
    model.paymentDates(row) = PaymentDate{};
  }
}

double AverageOptionalPayment(const MortgageModel& model) {
  const MortgageRecord& record = model.record;
  const int16_t payoff = record.optionalPayoffMonth;
  // A payoff month whose extra is 0 was finished by the level payment alone.
  const int monthsWithExtra = model.extraPayments(payoff) != 0 ? payoff : payoff - 1;
  return monthsWithExtra > 0 ? record.totalOptionalExtra / monthsWithExtra : 0;
}

void ClearSchedule(MortgageModel& model) {
  model.schedule.Fill(ScheduleRow{});
  model.paymentDates.Fill(PaymentDate{});
  MortgageRecord& record = model.record;
  record.scheduleLength = 0;
  record.traditionalPayoffMonth = 0;
  record.optionalPayoffMonth = 0;
  record.totalTraditionalInterest = 0;
  record.totalOptionalInterest = 0;
  record.traditionalBalanceAt60 = 0;
  record.optionalBalanceAt60 = 0;
  record.traditionalBalanceAt120 = 0;
  record.optionalBalanceAt120 = 0;
  record.traditionalBalanceAtOptionalPayoff = 0;
  record.totalOptionalExtra = 0;
  record.averageOptionalPayment = 0;
  record.payoffMonthCut = false;
  record.payoffMonthEnteredExtra = 0;
}

}  // namespace

BuildOutcome ScheduleBuilder(MortgageModel& model) {
  const std::optional<ScheduleTotals> totals = WalkSchedule(
      model, [&model](int16_t month, const ScheduleRow& row) { model.schedule(month) = row; });
  if (!totals) {
    ClearSchedule(model);
    return BuildOutcome::ExceedsCapacity;
  }

  MortgageRecord& record = model.record;
  record.nextPaymentYear = record.entryYear;
  record.nextPaymentMonth = record.entryMonth;
  record.nextPaymentDay = record.entryDay;
  WritePaymentDates(model, totals->length);
  ClearRowsAfter(model, totals->length);

  record.scheduleLength = totals->length;
  record.traditionalPayoffMonth = totals->traditionalPayoffMonth;
  record.optionalPayoffMonth = totals->optionalPayoffMonth;
  record.totalTraditionalInterest = totals->totalTraditionalInterest;
  record.totalOptionalInterest = totals->totalOptionalInterest;
  record.traditionalBalanceAt60 = totals->traditionalBalanceAt60;
  record.optionalBalanceAt60 = totals->optionalBalanceAt60;
  record.traditionalBalanceAt120 = totals->traditionalBalanceAt120;
  record.optionalBalanceAt120 = totals->optionalBalanceAt120;
  record.traditionalBalanceAtOptionalPayoff = totals->traditionalBalanceAtOptionalPayoff;

  record.payoffMonthCut = true;
  record.payoffMonthEnteredExtra = model.extraPayments(record.optionalPayoffMonth);
  if (totals->payoffExtra)
    model.extraPayments(record.optionalPayoffMonth) = *totals->payoffExtra;
  double totalExtra = 0;
  for (int month = 1; month <= record.optionalPayoffMonth; ++month) {
    totalExtra += model.extraPayments(month);
  }
  record.totalOptionalExtra = totalExtra;
  record.averageOptionalPayment = AverageOptionalPayment(model);
  return BuildOutcome::Built;
}

bool SchedulePaysOffWithinCapacity(const MortgageModel& model) {
  return WalkSchedule(model, [](int16_t, const ScheduleRow&) {}).has_value();
}

}  // namespace prepay
