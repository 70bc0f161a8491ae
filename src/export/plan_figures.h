#pragma once

#include <string>

#include "model/loan_plan.h"

namespace prepay {

// The last day of a calendar month (February of leap years 29).
int LastDayOfMonth(int year, int month);
// A real calendar date, "1995-12-15": a due day past the month's last day
// (31 in April, 29 to 31 in February) gives that last day.
std::string IsoDate(const PaymentDate& date);
// "1234.50": no thousands separators, never "-0.00".
std::string TwoDecimals(double amount);
// An amount rounded to the cent, as the reports show it.
double Cents(double amount);
// A rate as the summary prints it, two decimals.
double RateAsShown(double rate);

}  // namespace prepay
