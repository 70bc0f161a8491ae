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
  if (!payment)
    return Error{"the loan has no monthly payment to solve"};
  Result<LoanPlan> plan = ScheduleBuilder(terms, *payment);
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
