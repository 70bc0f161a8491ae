#pragma once

#include "console/report_channel.h"

namespace prepay {

// Asks "Enter S or P:" until the answer is S or P (either case) and keeps the
// report channel open on the chosen device, reopening it only on a change.
void ChooseReportDestination(ReportChannel& channel);

}  // namespace prepay
