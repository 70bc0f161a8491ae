#pragma once

#include <cstdint>

#include "shell/report_channel.h"

namespace prepay {

// Ends a page of a tabular report: one line end for each line from linesOnPage + 1
// through pageLength, so that the next heading starts a fresh page. The first of
// them completes a line that was left open.
void FillPage(ReportChannel& channel, int16_t linesOnPage, int16_t pageLength);

}  // namespace prepay
