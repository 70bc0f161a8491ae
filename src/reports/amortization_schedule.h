#pragma once

#include "console/report_channel.h"
#include "console/text_console.h"
#include "model/loan_plan.h"

namespace prepay {

enum class AmortizationPlan { Optional, Traditional };

// Menu option 9's question: "Enter O or T:" until the answer is O or T (either
// case).
AmortizationPlan AskAmortizationPlan(TextConsole& console);

// The amortization of one plan: one row per month with payment, principal,
// interest, new balance and due date, an annual-total line at each change of
// year and a grand total. Written to the report channel.
void AmortizationSchedule(ReportChannel& channel, const LoanPlan& loan, AmortizationPlan plan);

}  // namespace prepay
