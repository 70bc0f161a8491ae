#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/client_edition_figures.h"
#include "export/plan_choices.h"
#include "model/loan_terms.h"

namespace prepay {

// The computation behind the interactive plan. The export writes the page's
// data; the page's WebAssembly module (this same code) answers each what-if
// from it. Both are JSON.

// What the page carries: the terms exactly as entered (every number to its
// last binary digit), the export's choices, the date prepared and the adviser.
std::string PlanPageData(const LoanTerms& terms, const PlanChoices& choices,
                         const std::string& prepared, const AdviserDetails& adviser);

// The terms the page's data holds, their month table built as a client file
// builds it; none when the data cannot be read.
std::optional<LoanTerms> TermsOfPageData(std::string_view data);

// One what-if: {"data": PLAN_PAGE_DATA, "what_if": {"extra_monthly": X,
// "lump_sums": [{"month": "YYYY-MM", "amount": N}], "investment_rate": R,
// "strategy": "biweekly"}}, each what-if key optional. The answer is
// {"plan": THE_JSON_EXPORT, "edition": {...}}, the plan's figures as the JSON
// export gives them for a client file holding those values, with what the
// client edition shows beside them; or {"refused": {"field": KEY, "message":
// TEXT}} with the client-file key of the value refused and why.
std::string AnswerPlanRequest(std::string_view request);

}  // namespace prepay
