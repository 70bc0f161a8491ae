#pragma once

#include "compute/monthly_interest.h"
#include "model/loan_terms.h"

namespace prepay {

// The balance after `months` level payments with cent-rounded interest: no
// final-payment rule and no floor at zero, so a payment that is too large
// leaves a negative balance. The payment solver's trials and the roll forward
// both walk this way; inline, as the solver runs it over the whole term five
// times.
inline double BalanceAfterPayments(double balance, double interestRate, double payment,
                                   int months) {
  for (int month = 0; month < months; ++month) {
    const double interest = MonthlyInterest(balance, interestRate);
    const double principal = payment - interest;
    balance = balance - principal;
  }
  return balance;
}

// The outstanding balance after the paymentsMade level payments from
// originalBalance with cent-rounded interest. No rounding beyond the interest,
// no final-payment rule, no floor at zero; with no payments made the balance is
// the original one.
double RolledForwardBalance(const LoanTerms& terms, double monthlyPayment);

}  // namespace prepay
