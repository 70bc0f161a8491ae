#pragma once

#include <string>
#include <vector>

#include "compute/payment_strategies.h"
#include "console/report_channel.h"
#include "model/loan_plan.h"

namespace prepay {

// The name a row carries in the comparison: "Current", "One twelfth", ...
std::string_view StrategyTitle(Strategy strategy);

// The comparison's lines, each at most 78 columns: title, heading, one row a
// strategy (numbered from 1), and what the goals and the rate were.
std::vector<std::string> StrategyComparisonLines(const std::vector<StrategyRow>& rows,
                                                 const StrategyGoals& goals,
                                                 int16_t thirteenthMonth, double investmentRate);

// How the mortgage insurance ends in each row's plan, under the law's dates of
// the loan; none without insurance.
std::vector<std::string> InsuranceSectionLines(const LoanPlan& plan,
                                               const std::vector<StrategyRow>& rows);

// What the recast changes: the new payment, the drop, the fee and its payback;
// none without a recast month.
std::vector<std::string> RecastSectionLines(const LoanPlan& plan,
                                            const std::vector<StrategyRow>& rows);

// Menu choice 11, after its questions: the comparison on the report channel,
// then the insurance and recast sections when the plan has them (on the
// screen after a key, on a page of their own). On the printer it ends with a
// form feed; on the screen the caller asks next.
void StrategyComparisonReport(ReportChannel& channel, const LoanPlan& plan,
                              const std::vector<StrategyRow>& rows, const StrategyGoals& goals,
                              int16_t thirteenthMonth, double investmentRate);

}  // namespace prepay
