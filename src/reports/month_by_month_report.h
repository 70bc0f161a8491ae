#pragma once

#include "console/report_channel.h"
#include "model/loan_plan.h"

namespace prepay {

// Month-by-month comparison (menu option 7): every month's date, and for each
// plan the payment, the balance after it and the interest paid so far. Pages of
// 18 rows on the screen and 59 on the printer.
void MonthByMonthReport(ReportChannel& channel, const LoanPlan& loan);

}  // namespace prepay
