#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "compute/balance_roll_forward.h"
#include "compute/loan_computation.h"
#include "compute/loan_rules.h"
#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"

namespace prepay::testing {

// A loan as typed on the input screen. The defaults are the reference loan:
// 100,000.00 at 10 % over 360 months, none made, next payment 12/15/1995, 100
// extra every month, for Pat Homeowner of 12 Elm Street.
struct TypedLoan {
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

// The terms of a loan typed the way the input screen takes it: the entered
// values, the extra spread over the term, and the balance rolled forward over
// the payments made.
inline prepay::LoanTerms EnteredTerms(const TypedLoan& loan = {}) {
  prepay::LoanTerms terms;
  terms.originalBalance = loan.balance;
  terms.interestRate = loan.rate;
  terms.termMonths = loan.term;
  terms.paymentsMade = loan.paymentsMade;
  terms.entryMonth = loan.month;
  terms.entryDay = loan.day;
  terms.entryYear = loan.year;
  terms.clientName = loan.client;
  terms.streetAddress = loan.address;
  terms.optionalExtraPayment = loan.extra;
  terms.lumpSumAnswer.assign(1, 'N');  // not = "N": GCC 12 at -O3 warns falsely on it
  SpreadExtraPayment(terms, loan.extra);
  terms.outstandingBalance = RolledForwardBalance(terms, LevelPayment(terms).value());
  return terms;
}

// The plan of the terms; the plan is large: tests keep it on the heap. Terms the
// computation refuses give the empty plan.
inline std::unique_ptr<LoanPlan> PlanOf(const prepay::LoanTerms& terms) {
  Result<LoanPlan> plan = ComputeLoan(terms);
  return std::make_unique<LoanPlan>(plan ? std::move(plan).value() : LoanPlan{});
}

// A loan entered and computed, as the input screen leaves it.
inline std::unique_ptr<LoanPlan> EnterLoan(const TypedLoan& loan = {}) {
  return PlanOf(EnteredTerms(loan));
}

// The schedules of the terms with a payment of the test's own; the empty plan
// when they do not pay off within the tables.
inline std::unique_ptr<LoanPlan> BuiltWith(const prepay::LoanTerms& terms, double payment) {
  Result<LoanPlan> plan = ScheduleBuilder(terms, payment);
  return std::make_unique<LoanPlan>(plan ? std::move(plan).value() : LoanPlan{});
}

// Terms with a given balance, as when the user types the balance; the payment
// is the test's own (BuiltWith).
inline prepay::LoanTerms TypedBalance(double outstanding, double rate = 10) {
  prepay::LoanTerms terms;
  terms.outstandingBalance = outstanding;
  terms.interestRate = rate;
  terms.entryMonth = 1;
  terms.entryDay = 1;
  terms.entryYear = 2000;
  return terms;
}

// Amounts that are whole cents in exact arithmetic: only binary noise may differ.
inline bool SameCents(double actual, double expected) {
  return std::fabs(actual - expected) < 1e-6;
}

}  // namespace prepay::testing
