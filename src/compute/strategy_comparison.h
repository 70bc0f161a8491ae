#pragma once

#include <vector>

#include "compute/payment_strategies.h"
#include "model/mortgage_model.h"

namespace prepay {

// The loan of a built model as the strategies see it.
StrategyLoan StrategyLoanOf(const MortgageModel& model);

// Builds a month table on the model's loan, its payment unchanged, and
// analyses it at the investment rate.
std::optional<BuiltStrategy> BuildStrategy(const MortgageModel& model,
                                           const ExtraPaymentTable& table, double investmentRate);

// The comparison of a built model: every strategy, the goals when set.
std::vector<StrategyRow> CompareStrategies(const MortgageModel& model, const StrategyGoals& goals,
                                           double investmentRate);

// The row's month table becomes the entered one, with its level amount (none
// for a strategy without one), and the loan is built again.
void TakeStrategy(MortgageModel& model, const StrategyRow& row);

}  // namespace prepay
