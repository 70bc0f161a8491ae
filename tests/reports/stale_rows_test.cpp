/*
 * Prints each table report twice for the same short loan, once from a plain plan and once from a
 * plan whose rows past the schedule are filled with foreign figures. The two printouts must be
 * identical, which holds only if a report stops at scheduleLength.
 */
#include <gtest/gtest.h>

#include "reports/amortization_schedule.h"
#include "reports/balances_table.h"
#include "reports/equity_table.h"
#include "reports/month_by_month_report.h"
#include "support/report_run.h"

namespace prepay {
namespace {

using testing::ReportRun;
using testing::TypedLoan;

// Rows after scheduleLength left by a longer loan entered before.
void LeaveRowsOfAnEarlierLoan(LoanPlan& model) {
  // Starts one past the last valid month, so the loan's own rows stay as built; this is why it
  // must run after the schedule exists.
  for (int month = model.scheduleLength + 1; month <= MaxScheduleMonths; ++month) {
    // 1234.56 is the marker searched for in the printout, where it would appear as 1,234.56.
    model.schedule(month) = {1234.56, 1234.56, 12.34, 12.34, 987.65, 987.65, 975.31, 975.31};
    model.paymentDates(month) = {1999, 7, 4};
  }
}

TEST(TableReports, RowsBeyondTheScheduleNeverShow) {
  const struct {
    const char* name;
    void (*report)(ReportChannel&, const LoanPlan&);
  } reports[] = {
      {"balances", BalancesTable},
      {"equity", EquityTable},
      {"month by month", MonthByMonthReport},
      {"traditional amortization",
       [](ReportChannel& channel, const LoanPlan& model) {
         AmortizationSchedule(channel, model, AmortizationPlan::Traditional);
       }},
      {"optional amortization",
       [](ReportChannel& channel, const LoanPlan& model) {
         AmortizationSchedule(channel, model, AmortizationPlan::Optional);
       }},
  };
  const TypedLoan loan{.balance = 20000, .term = 40, .extra = 50};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.name);
    ReportRun clean(loan);
    clean.machine.AnyKeys();
    ReportRun stale(loan);
    stale.machine.AnyKeys();
    LeaveRowsOfAnEarlierLoan(stale.model);
    r.report(clean.channel, clean.model);
    r.report(stale.channel, stale.model);
    // Equality also catches stale dates, totals or additional pages that the search for the marker
    // alone would miss.
    EXPECT_EQ(stale.machine.printed(), clean.machine.printed());
    EXPECT_EQ(stale.machine.printed().find("1,234.56"), std::string::npos);
  }
}

}  // namespace
}  // namespace prepay
