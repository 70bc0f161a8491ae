/*
 * Pads a page with line ends: 60 lines of 66 get six more, a full page none.
 */
#include "reports/page_fill.h"

namespace prepay {

void FillPage(ReportChannel& channel, int16_t linesOnPage, int16_t pageLength) {
  for (int line = linesOnPage + 1; line <= pageLength; ++line) channel.EndLine();
}

}  // namespace prepay
