#pragma once

#include "shell/run.h"

namespace prepay {

// Month-by-month comparison (menu option 7): every month's date, and for each
// plan the payment, the balance after it and the interest paid so far. Pages of
// 18 rows on the screen and 59 on the printer.
void MonthByMonthReport(Run& run);

}  // namespace prepay
