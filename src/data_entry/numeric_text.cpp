/*
 * Tests typed text and turns it into a number, in two separate steps. Callers run NumericTextCheck
 * first, since NumericTextValue reports no error and simply reads as far as it can.
 */
#include "data_entry/numeric_text.h"

#include <charconv>
#include <string>

namespace prepay {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool NumericTextCheck(std::string_view text) {
  int periods = 0;
  int minuses = 0;
  int digits = 0;
  int blanksAfterStart = 0;
  bool error = false;
  for (char c : text) {
    if (c == '.') {
      ++periods;
      // "1 .5" is refused here, since a blank already followed the digit; "1 5" has no such mark
      // and passes, to be read as 15.
      if (blanksAfterStart > 0 || periods > 1)
        error = true;
    } else if (c == '-') {
      ++minuses;
      if (blanksAfterStart > 0 || minuses > 1)
        error = true;
    } else if (c == ' ') {
      // Only the periods and digits mark the start: "- 5" is still a number.
      if (periods > 0 || digits > 0)
        ++blanksAfterStart;
    } else if (IsDigit(c)) {
      ++digits;
    } else {
      error = true;
    }
  }
  return !error && digits >= 1;
}

// Removing the blanks first lets "- 5" be read as -5.
double NumericTextValue(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ')
      compact += c;
  }
  std::string number;
  std::size_t i = 0;
  if (i < compact.size() && compact[i] == '-') {
    number += '-';
    ++i;
  }
  bool period = false;
  bool anyDigit = false;
  for (; i < compact.size(); ++i) {
    const char c = compact[i];
    if (IsDigit(c)) {
      anyDigit = true;
    } else if (c == '.' && !period) {
      period = true;
    } else {
      break;
    }
    number += c;
  }
  // A lone "-" or "." ends here, before from_chars is given text without a digit.
  if (!anyDigit)
    return 0;
  // Correctly rounded and independent of the locale; adding 0 turns -0 into 0.
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  return value + 0.0;
}

}  // namespace prepay
