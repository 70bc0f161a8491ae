#pragma once

#include <string>

#include "model/mortgage_model.h"

namespace prepay {

// The schedule as RFC 4180 CSV with CR LF: a header row, then one row per
// schedule month: number, ISO date, payment, principal, interest and balance
// of the traditional plan, then of the optional plan, then the extra amount
// paid that month. Plain numbers with two decimals.
std::string ScheduleCsv(const MortgageModel& model);

}  // namespace prepay
