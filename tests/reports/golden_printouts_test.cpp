// Each printed report of the reference loan against its golden file.
#include <gtest/gtest.h>

#include <string>

#include "reports/amortization_schedule.h"
#include "reports/balances_table.h"
#include "reports/equity_table.h"
#include "reports/explanation_report.h"
#include "reports/month_by_month_report.h"
#include "reports/summary_report.h"
#include "support/report_run.h"

namespace prepay {
namespace {

using testing::ExpectMatchesGolden;
using testing::ReportRun;

// Adding a report takes one more row in this table and a golden file of the same name. Only the
// summary asks a question first, hence the single non-empty answer.
TEST(GoldenPrintouts, TheReferenceLoanPrintsEachReportByteForByte) {
  const struct {
    const char* golden;
    // What is typed before the report's own keys: the answers to its questions.
    const char* answers;
    // The reports take different arguments, so captureless lambdas bring them to one signature
    // that a plain function pointer can hold.
    void (*print)(ReportRun&);
  } cases[] = {
      {"amortization-traditional.txt", "",
       [](ReportRun& r) {
         AmortizationSchedule(r.channel, r.model, AmortizationPlan::Traditional);
       }},
      {"amortization-optional.txt", "",
       [](ReportRun& r) { AmortizationSchedule(r.channel, r.model, AmortizationPlan::Optional); }},
      {"balances.txt", "", [](ReportRun& r) { BalancesTable(r.channel, r.model); }},
      {"equity.txt", "", [](ReportRun& r) { EquityTable(r.channel, r.model); }},
      {"month-by-month.txt", "", [](ReportRun& r) { MonthByMonthReport(r.channel, r.model); }},
      {"explanation.txt", "", [](ReportRun& r) { ExplanationReport(r.channel, r.model); }},
      {"summary-rate-8.txt", "8\n",
       [](ReportRun& r) { SummaryReport(r.channel, r.model, AskInvestmentRate(r.console)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    // A fresh run for each case keeps the printed text of one report out of the next comparison.
    ReportRun report;
    // The answers must be queued before the filler keys, because keys are read in the order typed
    // and the rate question would otherwise receive filler.
    report.machine.Type(c.answers);
    report.machine.AnyKeys();
    c.print(report);
    ExpectMatchesGolden(report.machine.printed(), c.golden);
  }
}

}  // namespace
}  // namespace prepay
