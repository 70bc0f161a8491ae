#pragma once

#include <string>

#include "model/loan_plan.h"

namespace prepay {

// The schedule as RFC 4180 CSV with CR LF: a header row, then one row per
// schedule month: number, ISO date, payment, principal, interest and balance
// of the traditional plan, then of the optional plan, then the extra amount
// paid that month. Plain numbers with two decimals.
std::string ScheduleCsv(const LoanPlan& loan);

}  // namespace prepay
