#include "app/insurance_recast_choice.h"

#include "app/client_keeping.h"
#include "compute/loan_computation.h"
#include "data_entry/insurance_recast_questions.h"

namespace prepay {

void MortgageInsuranceAndRecast(Run& run) {
  const InsuranceAndRecast answers = AskInsuranceAndRecast(run.console, run.plan);
  LoanTerms draft = run.plan.terms;
  draft.insurance = answers.insurance;
  draft.recast = answers.recast;
  // The loan is the one already built: only the insurance and the recast changed.
  if (Result<LoanPlan> plan = ComputeLoan(draft))
    run.plan = std::move(*plan);
  ShowInsuranceAndRecast(run.console, run.plan);
  KeepClient(run);
}

}  // namespace prepay
