#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/due_date.h"
#include "model/loan_terms.h"
#include "model/month_table.h"
#include "model/mortgage_insurance.h"
#include "model/recast.h"

namespace prepay {

// One row of the schedule: both plans after the payment of that month.
struct ScheduleRow {
  double TraditionalBalance = 0;
  double OptionalBalance = 0;
  double TraditionalInterest = 0;
  double OptionalInterest = 0;
  double TraditionalPayment = 0;
  double OptionalPayment = 0;
  double TraditionalPrincipal = 0;
  double OptionalPrincipal = 0;

  bool operator==(const ScheduleRow&) const = default;
};

using ScheduleTable = MonthTable<ScheduleRow>;
using PaymentDateTable = MonthTable<PaymentDate>;

// Index 1..12; index 0 is unused so that month numbers index directly.
using MonthNameTable = std::array<std::string, 13>;

inline const MonthNameTable& MonthNames() {
  static const MonthNameTable names = {"",        "January",  "Feburary", "March",  "April",
                                       "May",     "June",     "July",     "August", "September",
                                       "October", "November", "December"};
  return names;
}

// Name of a calendar month; an unset month (0) has no name rather than a wrong one.
inline const std::string& MonthName(int month) {
  static const std::string none;
  return month >= 1 && month <= 12 ? MonthNames()[static_cast<std::size_t>(month)] : none;
}

// The month's name spelled as the adviser's own messages and the client's
// documents spell it; "" for an unset month.
inline const char* SpelledMonthName(int month) {
  static constexpr std::array<const char*, 13> kNames = {
      "",     "January", "February",  "March",   "April",    "May",     "June",
      "July", "August",  "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? kNames[static_cast<std::size_t>(month)] : "";
}

// How much sooner the optional plan pays off than the traditional one, by
// their payoff dates: whole years and months 0..11. Negative years when the
// optional plan ends later.
struct PayoffGap {
  int16_t years = 0;
  int16_t months = 0;

  int16_t InMonths() const { return static_cast<int16_t>(12 * years + months); }

  bool operator==(const PayoffGap&) const = default;
};

// "Feburary 1997": a calendar month as the screens name it.
inline std::string MonthAndYear(const CalendarMonth& month) {
  return MonthName(month.Month) + " " + std::to_string(month.Year);
}

// "February 1997": a calendar month as the messages and documents spell it.
inline std::string SpelledMonthAndYear(const CalendarMonth& month) {
  return std::string(SpelledMonthName(month.Month)) + " " + std::to_string(month.Year);
}

// What the computation derives from one LoanTerms, with the terms it was
// computed from. A default plan is the empty one shown before any loan.
struct LoanPlan {
  // Provided, so that a plan made in place (value-initialised, as a Result
  // makes it) is cleared once, by its members' own initialisers, and not first
  // as a whole: its tables are some 45 KB.
  LoanPlan() {}

  LoanTerms terms;

  double monthlyPayment = 0;
  int16_t paymentsRemaining = 0;
  // The due date of schedule month 1; nextPayment() is how it is read as a date.
  int16_t nextPaymentMonth = 0;
  int16_t nextPaymentDay = 0;
  int16_t nextPaymentYear = 0;
  int16_t scheduleLength = 0;
  int16_t traditionalPayoffMonth = 0;
  int16_t optionalPayoffMonth = 0;
  double totalTraditionalInterest = 0;
  double totalOptionalInterest = 0;
  // What paying early saves: the traditional interest less the optional.
  double interestSaved = 0;
  PayoffGap payoffGap;
  double traditionalBalanceAt60 = 0;
  double optionalBalanceAt60 = 0;
  double traditionalBalanceAt120 = 0;
  double optionalBalanceAt120 = 0;
  double traditionalBalanceAtOptionalPayoff = 0;
  double totalOptionalExtra = 0;
  // The extras the optional plan paid, to the cent: the sum of ExtraPaid.
  double totalExtraPaid = 0;
  double averageOptionalPayment = 0;

  ScheduleTable schedule;
  PaymentDateTable paymentDates;
  // The extras actually paid: the entered table with the payoff month cut to
  // what the final payment needed.
  ExtraPaymentTable extraPayments;
  // When the terms give a premium and an original value.
  std::optional<PlanInsurance> insurance;
  // When the client's plan is recast: the optional plan's payment after it.
  std::optional<PaymentChange> recast;

  PaymentDate nextPayment() const { return {nextPaymentYear, nextPaymentMonth, nextPaymentDay}; }
  void setNextPayment(const PaymentDate& date) {
    nextPaymentYear = date.Year;
    nextPaymentMonth = date.Month;
    nextPaymentDay = date.Day;
  }

  bool operator==(const LoanPlan&) const = default;
};

}  // namespace prepay
