#include "export/plan_figures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/picture_formatter.h"

namespace prepay {

int LastDayOfMonth(int year, int month) {
  const std::chrono::year_month_day_last last{
      std::chrono::year{year},
      std::chrono::month_day_last{std::chrono::month(static_cast<unsigned>(month))}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::string IsoDate(const PaymentDate& date) {
  // The due day repeats every month; a month shorter than it pays on its last day.
  const int day = date.Month >= 1 && date.Month <= 12
                      ? std::min<int>(date.Day, LastDayOfMonth(date.Year, date.Month))
                      : date.Day;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", date.Year, date.Month, day);
  return text.data();
}

double Cents(double amount) {
  return std::round(amount * 100) / 100 + 0.0;
}

double RateAsShown(double rate) {
  return std::strtod(Picture("#####.##", rate).c_str(), nullptr);
}

std::string TwoDecimals(double amount) {
  // As "%.2f" writes it, without the cost of printf's arbitrary precision.
  std::array<char, 48> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), Cents(amount),
                                     std::chars_format::fixed, 2);
  std::string out(text.data(), written.ptr);
  return out == "-0.00" ? "0.00" : out;
}

double ExtraPaid(const LoanPlan& loan, int month) {
  if (month > loan.optionalPayoffMonth)
    return 0;
  if (month < loan.optionalPayoffMonth)
    return loan.extraPayments(month);
  return std::max(0.0,
                  Cents(Cents(loan.schedule(month).OptionalPayment) - Cents(loan.monthlyPayment)));
}

double TotalExtraPaid(const LoanPlan& loan) {
  double total = 0;
  for (int month = 1; month <= loan.optionalPayoffMonth; ++month) total += ExtraPaid(loan, month);
  return Cents(total);
}

}  // namespace prepay
