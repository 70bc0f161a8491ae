#pragma once

#include <cmath>
#include <memory>

#include "model/mortgage_model.h"
#include "support/loan.h"

namespace prepay {

using testing::EnterLoan;
using testing::LoanTerms;

// 100,000.00 at 10 % over 360 months with 100 extra every month, first payment
// 15 December 1995: the loan every reference figure belongs to.
inline std::unique_ptr<MortgageModel> ReferenceLoan() {
  return EnterLoan(testing::kReferenceLoan);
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
