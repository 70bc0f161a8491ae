/*
 * Tests the yearly table that compares the balances of the monthly and the optional payment plan.
 * Each test runs the report for a typed loan and then looks at the printed lines or at the screen
 * as it stood at each pause. The table follows the chosen destination, while the closing line with
 * the remaining balance belongs to the screen.
 */
#include "reports/balances_table.h"

#include <gtest/gtest.h>

#include "console/report_destination.h"
#include "support/report_run.h"

namespace prepay {
namespace {

using testing::Destination;
using testing::PrintedLines;
using testing::ReportRun;
using testing::RowsOfText;
using testing::TypedLoan;

TEST(BalancesTable, OnThePrinterTheClosingLineStaysOnTheScreenAndWaitsForAKey) {
  ReportRun report(TypedLoan{}, "P\n");
  report.machine.AnyKeys();
  ChooseReportDestination(report.channel);
  BalancesTable(report.channel, report.model);

  const std::vector<std::string>& pauses = report.pauses();
  ASSERT_EQ(pauses.size(), 3u);  // the answer "P", Enter, and the closing pause
  EXPECT_EQ(pauses.back(),
            "        PRINTing Options\n\n        S) Display on SCREEN\n\n"
            "        P) Send to PRINTER\n\nEnter S or P:? P\n\n"
            "Balance remaining when Optionally paid Mortgage paid off is   $69,207.74\n" +
                std::string(16, '\n'));
  // The printer gets five heading lines and one row for each of the 30 years, with neither the
  // closing line nor a form feed.
  const std::string& printed = report.machine.printed();
  EXPECT_EQ(printed.find("Balance remaining"), std::string::npos);
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  EXPECT_EQ(PrintedLines(printed).size(), 5u + 30u);
}

// 18 rows per screen page: the table follows what is on the screen, and each
// continued page starts on a cleared screen.
TEST(BalancesTable, OnTheScreenPausesAfterThe18thRowAndAtTheEnd) {
  ReportRun report(TypedLoan{}, Destination::Screen);
  report.machine.AnyKeys();
  BalancesTable(report.channel, report.model);
  const std::vector<std::string>& pauses = report.pauses();
  ASSERT_EQ(pauses.size(), 2u);
  // Takes screen rows counted from 1, while RowsOfText counts from 0.
  const auto row = [&](std::size_t pause, int r) { return RowsOfText(pauses[pause])[r - 1]; };
  EXPECT_EQ(row(0, 1), "        Mortgage Balances Using Monthly and Optional Payment Plans");
  // Years start on row 6, below the five heading lines, so year 18 is on row 6 + 17 = 23. The
  // advantage is the difference of the balances: 73,433.17 - 13,376.66 = 60,056.51.
  EXPECT_EQ(row(0, 23), "     18           73,433.17          13,376.66             60,056.51");
  EXPECT_EQ(row(0, 24), "");
  EXPECT_EQ(row(1, 1), "        Mortgage Balances Using Monthly and Optional Payment Plans");
  EXPECT_EQ(row(1, 6), "     19           70,095.42           2,493.65             67,601.77");
  // The second page holds the other 12 years, so year 30 is on row 6 + 11 = 17.
  EXPECT_EQ(row(1, 17), "     30                3.86               0.00");
  EXPECT_EQ(row(1, 18), "");
  EXPECT_EQ(row(1, 19), "Balance remaining when Optionally paid Mortgage paid off is   $69,207.74");
  EXPECT_EQ(row(1, 20), "");
  EXPECT_EQ(report.machine.printed(), "");
}

// The payoff year still shows the advantage; later rows show the optional
// balance 0.00 and no advantage.
TEST(BalancesTable, DropsTheAdvantageAfterThePayoffYear) {
  const struct {
    TypedLoan loan;
    std::size_t line;
    std::string text;
  } cases[] = {
      {TypedLoan{.balance = 20000, .extra = 30000}, 5,
       "      1           19,888.88               0.00             19,888.88"},
      {TypedLoan{.balance = 20000, .extra = 30000}, 6,
       "      2           19,766.13               0.00   "},
      {TypedLoan{.extra = 0}, 34,
       "     30                3.86               3.86                  0.00"},
      {TypedLoan{.balance = 5000, .term = 11}, 3,
       "___________     _______________    ________________     __________________"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ReportRun report(c.loan);
    report.machine.AnyKeys();
    BalancesTable(report.channel, report.model);
    const std::vector<std::string> lines = PrintedLines(report.machine.printed());
    // Stops the test before the next line could index past the end of a table that is too short.
    ASSERT_GT(lines.size(), c.line);
    EXPECT_EQ(lines[c.line], c.text);
    // A term of 11 months contains no full year, so only the five heading lines are printed.
    if (c.loan.term < 12) {
      EXPECT_EQ(lines.size(), 5u);
    }
  }
}

}  // namespace
}  // namespace prepay
