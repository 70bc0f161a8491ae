#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/month_table.h"

namespace prepay {

struct MortgageRecord {
  // Entered values.
  double originalBalance = 0;
  int16_t termMonths = 360;
  double interestRate = 0;
  int16_t paymentsMade = 0;
  double outstandingBalance = 0;
  // The balance was entered as a figure of its own, not rolled forward from the
  // payments made: keeping the payments made then keeps it too.
  bool outstandingBalanceEntered = false;
  int16_t entryMonth = 0;
  int16_t entryDay = 0;
  int16_t entryYear = 0;
  std::string clientName;
  std::string streetAddress;
  double optionalExtraPayment = 0;
  std::string lumpSumAnswer;

  // Derived values.
  double monthlyPayment = 0;
  int16_t paymentsRemaining = 0;
  int16_t nextPaymentMonth = 0;
  int16_t nextPaymentDay = 0;
  int16_t nextPaymentYear = 0;
  int16_t scheduleLength = 0;
  int16_t traditionalPayoffMonth = 0;
  int16_t optionalPayoffMonth = 0;
  double totalTraditionalInterest = 0;
  double totalOptionalInterest = 0;
  double traditionalBalanceAt60 = 0;
  double optionalBalanceAt60 = 0;
  double traditionalBalanceAt120 = 0;
  double optionalBalanceAt120 = 0;
  double traditionalBalanceAtOptionalPayoff = 0;
  double totalOptionalExtra = 0;
  double averageOptionalPayment = 0;
  // The payoff month's entered extra, while the table holds it cut to what
  // the final payment needed.
  bool payoffMonthCut = false;
  int16_t payoffMonthEnteredExtra = 0;
};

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
};

struct PaymentDate {
  int16_t Year = 0;
  int16_t Month = 0;
  int16_t Day = 0;
};

using ScheduleTable = MonthTable<ScheduleRow>;
using ExtraPaymentTable = MonthTable<int16_t>;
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

// The one mortgage under analysis.
struct MortgageModel {
  MortgageRecord record;
  ScheduleTable schedule;
  ExtraPaymentTable extraPayments;
  PaymentDateTable paymentDates;
};

}  // namespace prepay
