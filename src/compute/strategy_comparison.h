#pragma once

#include <optional>
#include <vector>

#include "compute/payment_strategies.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"
#include "model/strategy_goals.h"

namespace prepay {

// Builds a month table on the plan's loan, its level payment unchanged, and
// analyses it at the investment rate.
std::optional<BuiltStrategy> BuildStrategy(const LoanPlan& plan, const ExtraPaymentTable& table,
                                           double investmentRate);

// The comparison of a plan: every strategy, the goals when set.
std::vector<StrategyRow> CompareStrategies(const LoanPlan& plan, const StrategyGoals& goals,
                                           double investmentRate);

// The terms with the row's month table as the entered one, and its level
// amount (0 for a strategy without one).
LoanTerms TermsWithStrategy(const LoanTerms& terms, const StrategyRow& row);

}  // namespace prepay
