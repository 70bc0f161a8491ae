/*
 * Turns loan terms into a plan: solve the level payment, build the schedules, then fill in the
 * payments remaining and the insurance, which is worked out from the finished plan. A recast needs
 * two builds, since its new payment depends on a balance read from the schedule without it.
 */
#include "compute/loan_computation.h"

#include <optional>

#include "compute/mortgage_insurance.h"
#include "compute/payment_solver.h"
#include "compute/recast.h"
#include "compute/schedule_builder.h"

namespace prepay {

int16_t PaymentsRemaining(const LoanTerms& terms) {
  return static_cast<int16_t>(terms.termMonths - terms.paymentsMade);
}

namespace {

// The payment change of a recast taken, when the plan without it reaches the
// recast month: the payment after it is solved from the balance owed then.
std::optional<PaymentChange> TakenRecast(const LoanTerms& terms, double payment) {
  const std::optional<CalendarMonth>& month = terms.recast.month;
  if (!terms.recast.taken || !month)
    return std::nullopt;
  const Result<LoanPlan> level = ScheduleBuilder(terms, payment);
  // A recast that fails the check gives no error: the plan is then built as if it had not been
  // taken.
  if (!level || CheckRecast(*level, *month) != RecastCheck::Accepted)
    return std::nullopt;
  const int recastMonth = ScheduleMonthOf(terms, *month);
  return PaymentChange{
      static_cast<int16_t>(recastMonth),
      RecastPayment(terms, level->schedule(recastMonth).OptionalBalance, recastMonth)};
}

// Both schedules, built where the caller keeps them.
Result<LoanPlan> Schedules(const LoanTerms& terms) {
  const std::optional<double> payment = LevelPayment(terms);
  if (!payment)
    return Error{"the loan has no monthly payment to solve"};
  const std::optional<PaymentChange> recast = TakenRecast(terms, *payment);
  return recast ? ScheduleBuilder(terms, *payment, *recast) : ScheduleBuilder(terms, *payment);
}

}  // namespace

Result<LoanPlan> ComputeLoan(const LoanTerms& terms) {
  Result<LoanPlan> plan = Schedules(terms);
  if (plan) {
    plan->paymentsRemaining = PaymentsRemaining(terms);
    plan->insurance = PlanInsuranceOf(*plan);
  }
  return plan;
}

// Without a taken recast the schedules in plan are kept as they are, so the new terms must be ones
// that leave them valid. When a rebuild fails, plan is unchanged.
Status RecomputeLoan(LoanPlan& plan, const LoanTerms& terms) {
  if (terms.recast.taken) {
    Result<LoanPlan> built = ComputeLoan(terms);
    if (!built)
      return built.error();
    plan = std::move(*built);
    return Done{};
  }
  plan.terms = terms;
  plan.paymentsRemaining = PaymentsRemaining(terms);
  plan.insurance = PlanInsuranceOf(plan);
  return Done{};
}

}  // namespace prepay
