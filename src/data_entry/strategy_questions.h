#pragma once

#include <cstdint>

#include "console/text_console.h"
#include "model/strategy_goals.h"

namespace prepay {

// Menu choice 11's own screen: the month of the 13th payment, the month to be
// mortgage-free by and the interest to save, each offered as saved. Enter
// keeps a value (none stays none), 0 clears it; a refused answer is told on
// row 24 and asked again. nextPaymentMonth is the 13th payment's month when
// none is chosen.
StrategyGoals AskStrategyGoals(TextConsole& console, const StrategyGoals& saved,
                               int16_t nextPaymentMonth);

}  // namespace prepay
