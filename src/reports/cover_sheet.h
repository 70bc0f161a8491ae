#pragma once

#include "model/mortgage_model.h"
#include "shell/text_console.h"

namespace prepay {

// Menu choice 1: the title page addressed to the client, on the screen only.
// Waits for a key before the menu returns.
void CoverSheet(TextConsole& console, const MortgageRecord& record);

}  // namespace prepay
