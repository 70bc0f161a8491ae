#pragma once

#include <string_view>

#include "console/text_console.h"

namespace prepay {

// Row 24 of the data-entry screens tells why an entry was refused.
inline constexpr int kMessageRow = 24;

// Row 24, column 1: 78 blanks, no line break.
void ClearMessageLine(TextConsole& console);
// Writes the message at row 24, column 1, without a line break. The line is
// cleared first so that no part of a longer earlier message stays behind.
void ShowMessage(TextConsole& console, std::string_view message);

}  // namespace prepay
