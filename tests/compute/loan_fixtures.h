#pragma once

#include <cmath>
#include <memory>

#include "compute/balance_roll_forward.h"
#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"
#include "model/mortgage_model.h"

namespace prepay {

struct LoanTerms {
  double balance = 100000.00;
  double rate = 10;
  int16_t term = 360;
  int16_t extra = 0;
  int16_t paymentsMade = 0;
  int16_t month = 12;
  int16_t day = 15;
  int16_t year = 1995;
};

// A loan entered the way the input screen does it: solve the payment, roll forward
// over the payments made, spread the extra over the term, build both plans.
inline std::unique_ptr<MortgageModel> EnterLoan(const LoanTerms& terms) {
  auto model = std::make_unique<MortgageModel>();
  MortgageRecord& record = model->record;
  record.originalBalance = terms.balance;
  record.interestRate = terms.rate;
  record.termMonths = terms.term;
  PaymentSolver(record);
  record.paymentsMade = terms.paymentsMade;
  BalanceRollForward(record);
  for (int month = 1; month <= terms.term && month <= MaxScheduleMonths; ++month) {
    model->extraPayments(month) = terms.extra;
  }
  record.entryMonth = terms.month;
  record.entryDay = terms.day;
  record.entryYear = terms.year;
  ScheduleBuilder(*model);
  return model;
}

// 100,000.00 at 10 % over 360 months with 100 extra every month, first payment
// 15 December 1995: the loan every reference figure belongs to.
inline std::unique_ptr<MortgageModel> ReferenceLoan() {
  return EnterLoan({.extra = 100});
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

}  // namespace prepay
