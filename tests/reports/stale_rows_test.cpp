#include <gtest/gtest.h>

#include "reports/amortization_schedule.h"
#include "reports/balances_table.h"
#include "reports/equity_table.h"
#include "reports/month_by_month_report.h"
#include "reports/table_reports.h"

namespace prepay {
namespace {

using testing::Loan;
using testing::ReportRun;

// Rows after scheduleLength left by a longer loan entered before.
void LeaveRowsOfAnEarlierLoan(MortgageModel& model) {
  for (int month = model.record.scheduleLength + 1; month <= MaxScheduleMonths; ++month) {
    model.schedule(month) = {1234.56, 1234.56, 12.34, 12.34, 987.65, 987.65, 975.31, 975.31};
    model.paymentDates(month) = {1999, 7, 4};
  }
}

TEST(TableReports, RowsBeyondTheScheduleNeverShow) {
  const struct {
    const char* name;
    void (*report)(prepay::Run&);
    const char* plan;
  } reports[] = {
      {"balances", BalancesTable, ""},
      {"equity", EquityTable, ""},
      {"month by month", MonthByMonthReport, ""},
      {"traditional amortization", AmortizationSchedule, "Traditional"},
      {"optional amortization", AmortizationSchedule, "Optional"},
  };
  const Loan loan{.balance = 20000, .term = 40, .extra = 50};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.name);
    ReportRun clean(loan);
    ReportRun stale(loan);
    LeaveRowsOfAnEarlierLoan(stale.run.model);
    clean.run.planName = stale.run.planName = r.plan;
    r.report(clean.run);
    r.report(stale.run);
    EXPECT_EQ(stale.machine.printed(), clean.machine.printed());
    EXPECT_EQ(stale.machine.printed().find("1,234.56"), std::string::npos);
  }
}

}  // namespace
}  // namespace prepay
