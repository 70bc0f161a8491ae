#pragma once

#include "console/text_console.h"
#include "graphs/graph_keeper.h"
#include "model/loan_plan.h"

namespace prepay {

// Menu choice 3: the owner's equity month by month under both plans, on the
// screen only, with the optional plan's payoff month marked and the
// traditional plan's equity at that month in words. Waits for a key and
// returns in text mode.
void HomeEquityGraph(TextConsole& console, const LoanPlan& loan, GraphKeeper* keeper = nullptr);

}  // namespace prepay
