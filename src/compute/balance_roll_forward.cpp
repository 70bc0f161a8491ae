/*
 * Supplies the loan's own balance, rate and payment count to the shared month-by-month walk.
 */
#include "compute/balance_roll_forward.h"

namespace prepay {

double RolledForwardBalance(const LoanTerms& terms, double monthlyPayment) {
  return BalanceAfterPayments(terms.originalBalance, terms.interestRate, monthlyPayment,
                              terms.paymentsMade);
}

}  // namespace prepay
