#pragma once

#include <string>

#include "export/client_edition_figures.h"
#include "export/plan_choices.h"
#include "model/loan_plan.h"

namespace prepay {

// The home owner's interactive plan: one HTML file holding its style, its
// script and the WebAssembly module that computes the plan in the browser
// from the loan's terms, which it also holds. It fetches nothing, and its
// Content-Security-Policy forbids every request. The same terms give the same
// bytes; `prepared` is the date it says it was prepared.
std::string InteractivePlanHtml(const LoanPlan& loan, const PlanChoices& choices,
                                const std::string& prepared, const AdviserDetails& adviser);

}  // namespace prepay
