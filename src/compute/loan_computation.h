#pragma once

#include <cstdint>

#include "machine/base/result.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"

namespace prepay {

// The payments of the term still to make.
int16_t PaymentsRemaining(const LoanTerms& terms);

// The whole loan computation, a pure function of the terms: solves the level
// payment, counts the payments remaining and builds both schedules from the
// outstanding balance as entered. The error tells that a plan does not pay off
// within the tables, or that the terms have no payment to solve. The input screen and the client
// file roll the balance forward with the same functions when it is not entered on its own.
Result<LoanPlan> ComputeLoan(const LoanTerms& terms);

// Makes `plan`, ComputeLoan of these terms before their investment rate, notes,
// goals, insurance or recast were set, ComputeLoan of `terms`. The schedules
// read none of those, so they are built again only for a recast taken.
Status RecomputeLoan(LoanPlan& plan, const LoanTerms& terms);

}  // namespace prepay
