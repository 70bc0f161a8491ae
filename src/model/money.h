#pragma once

#include <string>

namespace prepay {

// Dollars rounded to the cent as every figure the reports, exports and
// searches compare is rounded: halves away from zero, never a negative zero.
// (The payment solver and the monthly interest keep their own steps, on which
// the schedules' cents depend.)
double Cents(double amount);

// "1234.50": the amount rounded by Cents, no thousands separators, never "-0.00".
std::string TwoDecimals(double amount);

}  // namespace prepay
