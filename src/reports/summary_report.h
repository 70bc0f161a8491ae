#pragma once

#include "shell/run.h"

namespace prepay {

// Menu choice 8: asks on the console for the rate at which the client could
// safely invest, runs the savings analysis into run.savings and writes the
// one-page summary to the report channel. On the screen it pauses three times;
// on the printer it ends with a form feed.
void SummaryReport(Run& run);

}  // namespace prepay
