#pragma once

#include "console/report_channel.h"
#include "model/loan_plan.h"

namespace prepay {

// Annual table of loan balances (menu option 4): the balance of both plans at
// each year end and the optional plan's advantage, written to the report channel
// after the destination has been chosen. Its closing line goes to the console and
// it waits for a key on both destinations; no form feed.
void BalancesTable(ReportChannel& channel, const LoanPlan& loan);

}  // namespace prepay
