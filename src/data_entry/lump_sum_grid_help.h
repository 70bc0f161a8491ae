#pragma once

#include <string_view>

namespace prepay {

// What F1 shows on the grid of lump sums.
inline constexpr std::string_view kLumpSumGridHelp[] = {
    "Lump sum payments",
    "",
    "  Each cell is the extra amount, in whole dollars, paid in that month:",
    "  -32768 to 32767; spread a larger lump sum over two months.",
    "  Type an amount and press ENTER to store it.",
    "",
    "  ENTER on an empty cell    the next month",
    "  Up, Down                  the month above or below",
    "  TAB, Shift-TAB            the same month a year later or earlier",
    "  PgDn, PgUp                the next or previous eight years",
    "  Home                      the first month of the page",
    "  Ins                       copy this amount into every later month",
    "  End                       finish",
    "",
    "  ---- marks months before the next payment or after the term.",
};

}  // namespace prepay
