#pragma once

#include "shell/run.h"

namespace prepay {

// Asks "Enter S or P:" until the answer is S or P (either case) and keeps the
// report channel open on the chosen device, reopening it only on a change.
void ChooseReportDestination(Run& run);

}  // namespace prepay
