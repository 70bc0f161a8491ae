#pragma once

#include <vector>

#include "compute/payment_strategies.h"
#include "compute/savings_analysis.h"
#include "model/loan_plan.h"

namespace prepay {

// What the documents of a plan read beside the plan itself, all at one
// investment rate: the summary's figures and the comparison of the ways to
// pay off early (the plan's own goals), each way's schedule built once.
struct PlanAnalysis {
  SavingsFigures savings;
  std::vector<StrategyRow> strategies;
};

PlanAnalysis AnalysePlan(const LoanPlan& plan, double investmentRate);

}  // namespace prepay
