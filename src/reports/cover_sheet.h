#pragma once

#include "console/text_console.h"
#include "model/loan_plan.h"

namespace prepay {

// Menu choice 1: the title page addressed to the client, on the screen only.
// Waits for a key before the menu returns.
void CoverSheet(TextConsole& console, const LoanPlan& loan);

}  // namespace prepay
