/*
 * Builds the page of limits that F1 shows during mortgage input, as fixed text mixed with values
 * formatted from the program's limit constants. A changed constant therefore reaches the page by
 * itself, while limits written out as text, such as the month, day and two-digit year ranges, must
 * be edited by hand. The page is built on the first request and then reused.
 */
#include "data_entry/input_screen_help.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "compute/loan_rules.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

// A value's name in the left column, what it may be in the right.
std::string LimitLine(std::string_view value, const std::string& limits) {
  std::string line = "  " + std::string(value);
  // Pads or cuts to 37 characters, so the limits line up: "Term of loan" makes 14 with its indent
  // and gets 23 blanks. A name over 35 characters would lose its end; an empty one gives a
  // continuation line.
  line.resize(37, ' ');
  return line + limits;
}

std::vector<std::string> HelpLines() {
  // Takes doubles so that whole-number and fractional limits share one format.
  const auto range = [](double low, double high) {
    return LimitText(low) + " to " + LimitText(high);
  };
  return {
      "Mortgage input screen",
      "",
      "  Type a value and press ENTER or TAB; ENTER alone keeps the value shown.",
      "  A value that cannot be used is refused with a message on row 24.",
      "  The payment is worked out when the rate is accepted, the outstanding",
      "  balance when the payments made are. Answer Y at the last question to",
      "  enter lump sums month by month; choose 10 later to change a value.",
      "",
      "  What each value may be",
      LimitLine("Original and outstanding balance",
                "above 0, at most " + Picture("#,###,###,###", kLargestBalance)),
      LimitLine("Term of loan", range(1, kLongestTerm) + " months"),
      LimitLine("Interest rate",
                range(kLowestInterestRate, kHighestInterestRate) + " percent a year"),
      LimitLine("Payments made", "0 to the term"),
      LimitLine("Next payment",
                "month 1 to 12, day 1 to 31, year " + LimitText(kFirstPaymentYear) + " to"),
      LimitLine("", LimitText(kLastPaymentYear) + " (0 to 30 = 2000s, 31 to 99 = 1900s)"),
      LimitLine("Client's name, street address",
                "at most " + LimitText(kLongestNameText) + " letters each"),
      LimitLine("Extra each month, each lump sum",
                range(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()) +
                    " whole dollars"),
      LimitLine("Investment rate (summary, 8)",
                range(kLowestInvestmentRate, kHighestInvestmentRate) + " percent a year"),
      "",
      "  An extra such as 100.50 is paid as whole dollars: $100 a month.",
  };
}

}  // namespace

HelpPage InputScreenHelp() {
  // Static because the views below point into these strings, which must stay unchanged and be
  // built first.
  static const std::vector<std::string> lines = HelpLines();
  static const std::vector<std::string_view> page(lines.begin(), lines.end());
  return page;
}

}  // namespace prepay
