#pragma once

#include "model/loan_plan.h"

namespace prepay {

// The extra a month of the optional plan actually paid: the month table's
// amount, but in the payoff month what the final payment applied beyond the
// level payment, to the cent (61.68, where the table holds the 62 it needed),
// and nothing after the payoff.
double ExtraPaid(const LoanPlan& loan, int month);
// The extras the optional plan paid, to the cent: the sum of ExtraPaid.
double TotalExtraPaid(const LoanPlan& loan);

}  // namespace prepay
