#pragma once

#include "console/report_channel.h"
#include "model/loan_plan.h"

namespace prepay {

// Annual table of equity increases (menu option 5): the equity each plan has
// built since the next payment, at each year end, and the optional plan's
// advantage. Clears the screen at every heading; ends with a key on the screen
// and a form feed on the printer.
void EquityTable(ReportChannel& channel, const LoanPlan& loan);

}  // namespace prepay
