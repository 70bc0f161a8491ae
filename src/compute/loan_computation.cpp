#include "compute/loan_computation.h"

#include "compute/mortgage_insurance.h"
#include "compute/payment_solver.h"
#include "compute/recast.h"
#include "compute/schedule_builder.h"

namespace prepay {

int16_t PaymentsRemaining(const LoanTerms& terms) {
  return static_cast<int16_t>(terms.termMonths - terms.paymentsMade);
}

Result<LoanPlan> ComputeLoan(const LoanTerms& terms) {
  const std::optional<double> payment = LevelPayment(terms);
  // One plan returned on every path, so that it is built where the caller
  // keeps it rather than copied there.
  Result<LoanPlan> plan = payment
                              ? ScheduleBuilder(terms, *payment)
                              : Result<LoanPlan>(Error{"the loan has no monthly payment to solve"});
  // A recast taken as the plan: the payment after its month is solved from the
  // balance the plan owes then.
  const std::optional<CalendarMonth>& month = terms.recast.month;
  if (plan && terms.recast.taken && month && CheckRecast(*plan, *month) == RecastCheck::Accepted) {
    const int recastMonth = ScheduleMonthOf(terms, *month);
    const PaymentChange change{
        static_cast<int16_t>(recastMonth),
        RecastPayment(terms, plan->schedule(recastMonth).OptionalBalance, recastMonth)};
    plan = ScheduleBuilder(terms, *payment, change);
  }
  if (plan) {
    plan->paymentsRemaining = PaymentsRemaining(terms);
    plan->insurance = PlanInsuranceOf(*plan);
  }
  return plan;
}

}  // namespace prepay
