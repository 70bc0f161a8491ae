#pragma once

#include <string_view>

namespace prepay {

// What F1 shows on the mortgage input screen.
inline constexpr std::string_view kInputScreenHelp[] = {
    "Mortgage input screen",
    "",
    "  Type a value and press ENTER or TAB to go on to the next one.",
    "  ENTER on an empty field keeps the value shown beside it.",
    "  Backspace removes the last character typed.",
    "  A value that cannot be used is refused with a message on row 24;",
    "  type it again.",
    "",
    "  The monthly payment is worked out as soon as the rate is accepted,",
    "  the outstanding balance as soon as the payments made are.",
    "  Answer Y at the last question to enter lump sums month by month.",
    "",
    "  To change a value later, choose 10 (Enter New Data) from the menu.",
};

}  // namespace prepay
