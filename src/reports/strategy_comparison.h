#pragma once

#include <string>
#include <vector>

#include "compute/payment_strategies.h"
#include "console/report_channel.h"

namespace prepay {

// The name a row carries in the comparison: "Current", "One twelfth", ...
std::string_view StrategyTitle(Strategy strategy);

// The comparison's lines, each at most 78 columns: title, heading, one row a
// strategy (numbered from 1), and what the goals and the rate were.
std::vector<std::string> StrategyComparisonLines(const std::vector<StrategyRow>& rows,
                                                 const StrategyGoals& goals,
                                                 int16_t thirteenthMonth, double investmentRate);

// Menu choice 11, after its questions: the comparison on the report channel.
// On the printer it ends with a form feed; on the screen the caller asks next.
void StrategyComparisonReport(ReportChannel& channel, const std::vector<StrategyRow>& rows,
                              const StrategyGoals& goals, int16_t thirteenthMonth,
                              double investmentRate);

}  // namespace prepay
