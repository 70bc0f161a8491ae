#pragma once

#include <cstdint>
#include <memory>

#include "compute/balance_roll_forward.h"
#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"
#include "model/mortgage_model.h"

namespace prepay::testing {

// A loan as typed on the input screen. The defaults are the reference loan but
// for its extra: 100,000.00 at 10 % over 360 months, next payment 12/15/1995.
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

// Enters a loan the way the input screen does: solve the payment, roll forward
// over the payments made, spread the extra over the term, build both plans.
inline BuildOutcome EnterLoan(MortgageModel& model, const LoanTerms& terms) {
  MortgageRecord& record = model.record;
  record.originalBalance = terms.balance;
  record.interestRate = terms.rate;
  record.termMonths = terms.term;
  PaymentSolver(record);
  record.paymentsMade = terms.paymentsMade;
  record.paymentsRemaining = static_cast<int16_t>(terms.term - terms.paymentsMade);
  BalanceRollForward(record);
  record.optionalExtraPayment = terms.extra;
  record.lumpSumAnswer = "N";
  for (int month = 1; month <= terms.term && month <= MaxScheduleMonths; ++month) {
    model.extraPayments(month) = terms.extra;
  }
  record.entryMonth = terms.month;
  record.entryDay = terms.day;
  record.entryYear = terms.year;
  return ScheduleBuilder(model);
}

inline std::unique_ptr<MortgageModel> EnterLoan(const LoanTerms& terms) {
  auto model = std::make_unique<MortgageModel>();
  EnterLoan(*model, terms);
  return model;
}

// The reference loan: 100 extra every month.
inline constexpr LoanTerms kReferenceLoan{.extra = 100};

}  // namespace prepay::testing
