#include "model/cents_display.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/picture_formatter.h"

namespace prepay {
namespace {

// From here on 15 significant digits hold no cents; the plain rule is as good.
constexpr double kNoCentsDigits = 1e13;
constexpr int kSignificantDigits = 15;

// Whole cents, towards minus infinity, of the 15-digit decimal form of a value.
int64_t CentsOf(double value) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(buffer, result.ptr);  // d.dddddddddddddde+XX
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  std::string digits(1, text[0]);
  digits += text.substr(2, e - 2);

  // Digit k stands for 10^(exponent - k); the cents are the digits down to 10^-2.
  const int kept = std::clamp(exponent + 3, 0, kSignificantDigits);
  int64_t cents = 0;
  for (int k = 0; k < kept; ++k) cents = cents * 10 + (digits[static_cast<std::size_t>(k)] - '0');
  const bool dropped =
      digits.find_first_not_of('0', static_cast<std::size_t>(kept)) != std::string::npos;
  if (value < 0)
    cents = dropped ? -cents - 1 : -cents;
  return cents;
}

}  // namespace

std::string CentsFreeFormat(double balance) {
  if (!std::isfinite(balance) || std::fabs(balance) >= kNoCentsDigits) {
    return FreeFormat(std::floor(100 * balance) / 100);
  }
  // Whole cents divided by 100 give the double that free format writes as
  // exactly those cents.
  return FreeFormat(static_cast<double>(CentsOf(balance)) / 100);
}

}  // namespace prepay
