#include "model/money.h"

#include <array>
#include <charconv>
#include <cmath>

namespace prepay {
namespace {

// Below this many cents the double nearest a cent amount lies within a tenth
// of a cent of it, so the amount at two decimals is its whole cents' digits.
constexpr double kCentsWrittenWhole = 1e15;

}  // namespace

double Cents(double amount) {
  return std::round(amount * 100) / 100 + 0.0;
}

std::string TwoDecimals(double amount) {
  // As "%.2f" writes Cents(amount), from the whole cents rather than the
  // division's double: the same digits without a search for them.
  const double cents = std::round(amount * 100);
  if (std::fabs(cents) < kCentsWrittenWhole) {
    const auto magnitude = static_cast<long long>(std::fabs(cents));
    std::array<char, 24> dollars{};
    const auto written =
        std::to_chars(dollars.data(), dollars.data() + dollars.size(), magnitude / 100);
    std::string out = cents < 0 ? "-" : "";  // a zero that was negative is plain zero
    out.append(dollars.data(), written.ptr);
    out += '.';
    out += static_cast<char>('0' + magnitude % 100 / 10);
    out += static_cast<char>('0' + magnitude % 10);
    return out;
  }
  // Room for the largest double's 309 digits.
  std::array<char, 320> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), Cents(amount),
                                     std::chars_format::fixed, 2);
  std::string out(text.data(), written.ptr);
  return out == "-0.00" ? "0.00" : out;
}

}  // namespace prepay
