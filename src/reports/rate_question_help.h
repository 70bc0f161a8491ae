#pragma once

#include "console/help_screen.h"

namespace prepay {

// What F1 shows at the summary's question for the investment rate, its limits
// taken from the loan rules.
HelpPage RateQuestionHelp();

}  // namespace prepay
