/*
 * Runs the savings figures and the strategy comparison at the same investment rate, so their
 * results compare.
 */
#include "compute/plan_analysis.h"

#include "compute/strategy_comparison.h"

namespace prepay {

PlanAnalysis AnalysePlan(const LoanPlan& plan, double investmentRate) {
  return {SavingsAnalysis(plan, investmentRate),
          CompareStrategies(plan, plan.terms.strategyGoals, investmentRate)};
}

}  // namespace prepay
