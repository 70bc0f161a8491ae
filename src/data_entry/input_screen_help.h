#pragma once

#include <string_view>

namespace prepay {

// What F1 shows on the mortgage input screen: how to type, and every limit a
// value has (those of the loan rules, said as the refusals say them).
inline constexpr std::string_view kInputScreenHelp[] = {
    "Mortgage input screen",
    "",
    "  Type a value and press ENTER or TAB; ENTER alone keeps the value shown.",
    "  A value that cannot be used is refused with a message on row 24.",
    "  The payment is worked out when the rate is accepted, the outstanding",
    "  balance when the payments made are. Answer Y at the last question to",
    "  enter lump sums month by month; choose 10 later to change a value.",
    "",
    "  What each value may be",
    "  Original and outstanding balance   above 0, at most 1,000,000,000",
    "  Term of loan                       1 to 480 months",
    "  Interest rate                      1 to 20 percent a year",
    "  Payments made                      0 to the term",
    "  Next payment                       month 1 to 12, day 1 to 31, year 1 to",
    "                                     9949 (0 to 30 = 2000s, 31 to 99 = 1900s)",
    "  Client's name, street address      at most 51 letters each",
    "  Extra each month, each lump sum    -32768 to 32767 whole dollars",
    "  Investment rate (summary, 8)       0 to 25 percent a year",
    "",
    "  An extra such as 100.50 is paid as whole dollars: $100 a month.",
};

}  // namespace prepay
