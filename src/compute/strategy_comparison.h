#pragma once

#include <optional>
#include <vector>

#include "compute/payment_strategies.h"
#include "compute/schedule_builder.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"
#include "model/strategy_goals.h"

namespace prepay {

// Builds a month table on the plan's loan, its level payment unchanged unless a
// recast changes it, and analyses it at the investment rate; the insurance
// ends as the plan's dates and the table's balances say. Keeps the table's
// balances, so that no reader builds it again.
std::optional<BuiltStrategy> BuildStrategy(const LoanPlan& plan, const ExtraPaymentTable& table,
                                           double investmentRate,
                                           const std::optional<PaymentChange>& change = {});
// The same, the month table built into `built` (a plan built before or a
// default one), so that building many in turn clears only what each wrote.
std::optional<BuiltStrategy> BuildStrategy(const LoanPlan& plan, const ExtraPaymentTable& table,
                                           double investmentRate,
                                           const std::optional<PaymentChange>& change,
                                           LoanPlan& built);

// The comparison of a plan: every strategy, the goals when set, and the recast
// beside keeping the payment when a recast month is set.
std::vector<StrategyRow> CompareStrategies(const LoanPlan& plan, const StrategyGoals& goals,
                                           double investmentRate);

// The two rows of a recast after the plan's recast month: the recast and the
// payment kept; not reachable when the month no longer fits the plan.
std::vector<StrategyRow> RecastRows(const LoanPlan& plan, double investmentRate);

// The terms with the row's month table as the entered one, and its level
// amount (0 for a strategy without one).
LoanTerms TermsWithStrategy(const LoanTerms& terms, const StrategyRow& row);

}  // namespace prepay
