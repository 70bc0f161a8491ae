#include "export/plan_figures.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace prepay {

std::string IsoDate(const PaymentDate& date) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text.data();
}

double Cents(double amount) {
  return std::round(amount * 100) / 100 + 0.0;
}

std::string TwoDecimals(double amount) {
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "%.2f", Cents(amount));
  std::string out = text.data();
  return out == "-0.00" ? "0.00" : out;
}

}  // namespace prepay
