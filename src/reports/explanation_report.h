#pragma once

#include "model/loan_plan.h"
#include "shell/report_channel.h"

namespace prepay {

// Menu choice 2: two pages on how a payment divides and why extra principal
// shortens the loan, the first filled with the client's own figures. Written to
// the report channel; on the screen it pauses at fixed points, on the printer
// each page ends with a form feed.
void ExplanationReport(ReportChannel& channel, const LoanPlan& loan);

}  // namespace prepay
