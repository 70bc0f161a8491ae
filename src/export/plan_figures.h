#pragma once

#include <string>
#include <vector>

#include "model/mortgage_model.h"

namespace prepay {

// "1995-12-15".
std::string IsoDate(const PaymentDate& date);
// "1234.50": no thousands separators, never "-0.00".
std::string TwoDecimals(double amount);
// An amount rounded to the cent, as the reports show it.
double Cents(double amount);
// The months before the optional payoff whose extra differs from the level
// amount: the lump sums as the client entered them. The payoff month holds
// what the builder needed there, not what was entered.
std::vector<int> LumpSumMonths(const MortgageModel& model);

}  // namespace prepay
