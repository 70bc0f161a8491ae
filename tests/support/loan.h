#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "compute/loan_computation.h"
#include "model/mortgage_model.h"

namespace prepay::testing {

// A loan as typed on the input screen. The defaults are the reference loan:
// 100,000.00 at 10 % over 360 months, none made, next payment 12/15/1995, 100
// extra every month, for Pat Homeowner of 12 Elm Street.
struct LoanTerms {
  double balance = 100000.00;
  double rate = 10;
  int16_t term = 360;
  int16_t paymentsMade = 0;
  int16_t month = 12;
  int16_t day = 15;
  int16_t year = 1995;
  int16_t extra = 100;
  std::string client = "Pat Homeowner";
  std::string address = "12 Elm Street";
};

// Enters a loan the way the input screen does: the entered values, the extra
// spread over the term, then the whole computation with the balance rolled
// forward over the payments made.
inline BuildOutcome EnterLoan(MortgageModel& model, const LoanTerms& terms = {}) {
  MortgageRecord& record = model.record;
  record.originalBalance = terms.balance;
  record.interestRate = terms.rate;
  record.termMonths = terms.term;
  record.paymentsMade = terms.paymentsMade;
  record.entryMonth = terms.month;
  record.entryDay = terms.day;
  record.entryYear = terms.year;
  record.clientName = terms.client;
  record.streetAddress = terms.address;
  record.optionalExtraPayment = terms.extra;
  record.lumpSumAnswer.assign(1, 'N');  // not = "N": GCC 12 at -O3 warns falsely on it
  SpreadExtraPayment(model, terms.extra);
  return ComputeLoan(model, BalanceSource::RollForward);
}

// The model is large: tests keep it on the heap.
inline std::unique_ptr<MortgageModel> EnterLoan(const LoanTerms& terms = {}) {
  auto model = std::make_unique<MortgageModel>();
  EnterLoan(*model, terms);
  return model;
}

// A schedule with a given balance and payment, as when the user types the balance.
inline std::unique_ptr<MortgageModel> TypedBalance(double outstanding, double payment,
                                                   double rate = 10) {
  auto model = std::make_unique<MortgageModel>();
  model->record.outstandingBalance = outstanding;
  model->record.monthlyPayment = payment;
  model->record.interestRate = rate;
  model->record.entryMonth = 1;
  model->record.entryDay = 1;
  model->record.entryYear = 2000;
  return model;
}

// Amounts that are whole cents in exact arithmetic: only binary noise may differ.
inline bool SameCents(double actual, double expected) {
  return std::fabs(actual - expected) < 1e-6;
}

}  // namespace prepay::testing
