#pragma once

#include "console/text_console.h"
#include "graphs/graph_keeper.h"
#include "model/loan_plan.h"

namespace prepay {

// Menu choice 6: the interest paid so far, month by month, under both plans, on
// the screen only, with the optional plan's payoff month marked and both
// totals printed. Waits for a key and returns with the graph still shown (the
// menu's switch to text mode ends it).
void InterestPaymentsGraph(TextConsole& console, const LoanPlan& loan,
                           GraphKeeper* keeper = nullptr);

}  // namespace prepay
