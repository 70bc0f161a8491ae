#pragma once

#include <string>

#include "compute/plan_analysis.h"
#include "export/plan_choices.h"
#include "model/loan_plan.h"

namespace prepay {

// The client's entered values and every figure the reports show, as JSON.
// Amounts are rounded to the cent; a rate of return that has no answer is null.
std::string PlanJson(const LoanPlan& loan, const PlanChoices& choices);
// The same with the plan's analysis at choices.investmentRate already made.
std::string PlanJson(const LoanPlan& loan, const PlanChoices& choices,
                     const PlanAnalysis& analysis);

}  // namespace prepay
