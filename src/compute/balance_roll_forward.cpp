#include "compute/balance_roll_forward.h"

#include "compute/monthly_interest.h"

namespace prepay {

double RolledForwardBalance(const LoanTerms& terms, double monthlyPayment) {
  double balance = terms.originalBalance;
  for (int payment = 0; payment < terms.paymentsMade; ++payment) {
    const double interest = MonthlyInterest(balance, terms.interestRate);
    balance = balance - (monthlyPayment - interest);
  }
  return balance;
}

}  // namespace prepay
