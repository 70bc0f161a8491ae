#pragma once

#include <string_view>

namespace prepay {

// Whether the typed text may be taken as a number: leading blanks, digits, at
// most one period and one minus sign anywhere, no period or minus once a blank
// has followed the number's start, and at least one digit.
bool NumericTextCheck(std::string_view text);

// The number in accepted text: blanks ignored wherever they stand, a leading
// minus, digits with at most one period; reading stops at the first character
// that cannot continue the number. No digits gives 0.
double NumericTextValue(std::string_view text);

}  // namespace prepay
