#pragma once

#include "console/text_console.h"

namespace prepay {

// The framed title, redrawn every 3 seconds with foreground and background
// swapped, until a key is pressed (the key is taken).
void TitleScreen(TextConsole& console);

}  // namespace prepay
