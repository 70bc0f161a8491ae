#include "compute/loan_computation.h"

#include <algorithm>

#include "compute/balance_roll_forward.h"
#include "compute/payment_solver.h"
#include "model/numeric.h"

namespace prepay {

BuildOutcome ComputeLoan(MortgageModel& model, BalanceSource balance) {
  MortgageRecord& record = model.record;
  PaymentSolver(record);
  record.paymentsRemaining = static_cast<int16_t>(record.termMonths - record.paymentsMade);
  if (balance == BalanceSource::RollForward)
    BalanceRollForward(record);
  return ScheduleBuilder(model);
}

void SpreadExtraPayment(MortgageModel& model, double amount) {
  const int16_t dollars = StoreInt16(amount);
  const int lastMonth = std::min<int>(model.record.termMonths, MaxScheduleMonths);
  for (int month = 1; month <= lastMonth; ++month) model.extraPayments(month) = dollars;
}

}  // namespace prepay
