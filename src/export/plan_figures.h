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
// The extra a month of the optional plan actually paid: the month table's
// amount, but in the payoff month what the final payment applied beyond the
// level payment, to the cent (61.68, where the table holds the 62 it needed),
// and nothing after the payoff.
double ExtraPaid(const LoanPlan& loan, int month);
// The extras the optional plan paid, to the cent: the sum of ExtraPaid.
double TotalExtraPaid(const LoanPlan& loan);
// A rate as the summary prints it, two decimals.
double RateAsShown(double rate);

}  // namespace prepay
