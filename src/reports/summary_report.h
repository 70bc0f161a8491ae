#pragma once

#include <optional>

#include "compute/savings_analysis.h"
#include "console/report_channel.h"
#include "console/text_console.h"
#include "model/loan_plan.h"

namespace prepay {

// Asks on the console for the rate at which the client could safely invest,
// until the rules accept it (strictly between -0.001 and 25.001). A saved rate
// starts the answer already typed in, so Enter keeps it.
double AskInvestmentRate(TextConsole& console, std::optional<double> saved = std::nullopt);

// Menu choice 8, after the rate: runs the savings analysis and writes the
// one-page summary to the report channel. On the screen it pauses three times;
// on the printer it ends with a form feed. Gives the figures it showed.
SavingsFigures SummaryReport(ReportChannel& channel, const LoanPlan& loan, double investmentRate);
// The same summary of figures the savings analysis already gave.
void SummaryReport(ReportChannel& channel, const LoanPlan& loan, const SavingsFigures& savings);

}  // namespace prepay
