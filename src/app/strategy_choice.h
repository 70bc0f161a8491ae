#pragma once

#include "app/run.h"

namespace prepay {

// Menu choice 11: the goals on a screen of their own, the investment rate as
// the summary asks it, the destination, then the comparison; on the screen
// the adviser may take a row as the client's plan, which is kept in the
// client file.
void ComparePaymentStrategies(Run& run);

}  // namespace prepay
