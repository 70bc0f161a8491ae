#include "model/money.h"

#include <array>
#include <charconv>
#include <cmath>

namespace prepay {

double Cents(double amount) {
  return std::round(amount * 100) / 100 + 0.0;
}

std::string TwoDecimals(double amount) {
  // As "%.2f" writes it, without the cost of printf's arbitrary precision.
  std::array<char, 48> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), Cents(amount),
                                     std::chars_format::fixed, 2);
  std::string out(text.data(), written.ptr);
  return out == "-0.00" ? "0.00" : out;
}

}  // namespace prepay
