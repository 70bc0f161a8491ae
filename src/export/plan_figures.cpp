/*
 * Works out the extras the optional plan really paid, for one month or summed up to the payoff.
 */
#include "export/plan_figures.h"

#include <algorithm>

#include "model/money.h"

namespace prepay {

double ExtraPaid(const LoanPlan& loan, int month) {
  if (month > loan.optionalPayoffMonth)
    return 0;
  if (month < loan.optionalPayoffMonth)
    return loan.extraPayments(month);
  // A final payment below the level payment would make this difference negative, so it counts as
  // 0.
  return std::max(0.0,
                  Cents(Cents(loan.schedule(month).OptionalPayment) - Cents(loan.monthlyPayment)));
}

double TotalExtraPaid(const LoanPlan& loan) {
  double total = 0;
  for (int month = 1; month <= loan.optionalPayoffMonth; ++month) total += ExtraPaid(loan, month);
  return Cents(total);
}

}  // namespace prepay
