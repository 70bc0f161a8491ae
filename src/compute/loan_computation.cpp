#include "compute/loan_computation.h"

#include "compute/mortgage_insurance.h"
#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"

namespace prepay {

int16_t PaymentsRemaining(const LoanTerms& terms) {
  return static_cast<int16_t>(terms.termMonths - terms.paymentsMade);
}

Result<LoanPlan> ComputeLoan(const LoanTerms& terms) {
  Result<LoanPlan> plan = ScheduleBuilder(terms, LevelPayment(terms));
  if (plan) {
    plan->paymentsRemaining = PaymentsRemaining(terms);
    plan->insurance = PlanInsuranceOf(*plan);
  }
  return plan;
}

}  // namespace prepay
