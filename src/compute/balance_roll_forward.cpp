#include "compute/balance_roll_forward.h"

#include "compute/monthly_interest.h"

namespace prepay {

void BalanceRollForward(MortgageRecord& record) {
  double balance = record.originalBalance;
  for (int payment = 0; payment < record.paymentsMade; ++payment) {
    const double interest = MonthlyInterest(balance, record.interestRate);
    balance = balance - (record.monthlyPayment - interest);
  }
  record.outstandingBalance = balance;
}

double RolledForwardBalance(const MortgageRecord& record) {
  MortgageRecord replay = record;
  BalanceRollForward(replay);
  return replay.outstandingBalance;
}

}  // namespace prepay
