#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/due_date.h"
#include "model/month_table.h"
#include "model/mortgage_insurance.h"
#include "model/recast.h"
#include "model/strategy_goals.h"

namespace prepay {

// Whole dollars of extra payment, by schedule month (1 = the next payment).
using ExtraPaymentTable = MonthTable<int16_t>;

// A loan exactly as the adviser entered it (typed, or read from the client
// file). The computation only reads it.
struct LoanTerms {
  double originalBalance = 0;
  int16_t termMonths = 360;
  double interestRate = 0;
  int16_t paymentsMade = 0;
  // Rolled forward from the payments made when it was entered, unless typed.
  double outstandingBalance = 0;
  // The balance was entered as a figure of its own, not rolled forward from the
  // payments made: keeping the payments made then keeps it too.
  bool outstandingBalanceEntered = false;
  // The date of the next payment; entryDate() is how it is read as a date.
  int16_t entryMonth = 0;
  int16_t entryDay = 0;
  int16_t entryYear = 0;
  std::string clientName;
  std::string streetAddress;
  // The level extra amount; the month table below is what it and the lump sums made.
  double optionalExtraPayment = 0;
  std::string lumpSumAnswer;
  ExtraPaymentTable extraPayments;
  // The last rate the client could invest at, once answered or read.
  std::optional<double> investmentRate;
  // The adviser's own notes from the client file, kept as read (lines allowed).
  std::string notes;
  // The goals last asked for the comparison of payment strategies.
  StrategyGoals strategyGoals;
  MortgageInsurance insurance;
  RecastTerms recast;

  PaymentDate entryDate() const { return {entryYear, entryMonth, entryDay}; }
  void setEntryDate(const PaymentDate& date) {
    entryYear = date.Year;
    entryMonth = date.Month;
    entryDay = date.Day;
  }

  bool operator==(const LoanTerms&) const = default;
};

}  // namespace prepay
