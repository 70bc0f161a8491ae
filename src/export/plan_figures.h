#pragma once

#include <string>

#include "model/loan_plan.h"

namespace prepay {

// "1995-12-15".
std::string IsoDate(const PaymentDate& date);
// "1234.50": no thousands separators, never "-0.00".
std::string TwoDecimals(double amount);
// An amount rounded to the cent, as the reports show it.
double Cents(double amount);

}  // namespace prepay
