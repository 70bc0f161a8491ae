/*
 * Checks the year-end equity table on both destinations. A ReportRun holds the loan, machine,
 * console and channel; each test queues keys, runs the table and then reads either the screens
 * kept at the pauses or the printed lines. Keys must be queued before the report runs, since it
 * may wait for them.
 */
#include "reports/equity_table.h"

#include <gtest/gtest.h>

#include "support/report_run.h"

namespace prepay {
namespace {

using testing::Destination;
using testing::PrintedLines;
using testing::ReportRun;
using testing::RowsOfText;
using testing::TypedLoan;

TEST(EquityTable, OnThePrinterLeavesTheScreenClearedButForOneEmptyLine) {
  ReportRun report(TypedLoan{});
  report.machine.AnyKeys();
  report.console.PrintText("left by the chooser", true);
  EquityTable(report.channel, report.model);
  // Twenty-five bare newlines stand for 25 empty rows, so the chooser's text must be gone, while
  // the cursor on row 2 shows that one line was written after the clearing.
  EXPECT_EQ(report.screen(), std::string(25, '\n'));
  EXPECT_EQ(report.console.cursorRow(), 2);
  EXPECT_TRUE(report.pauses().empty());
  EXPECT_EQ(PrintedLines(report.machine.printed()).back(), "\f");
}

// 17 rows per screen page, each page on a cleared screen.
TEST(EquityTable, OnTheScreenClearsForEachPageAndWaitsAtTheEnd) {
  ReportRun report(TypedLoan{}, Destination::Screen);
  report.machine.AnyKeys();
  EquityTable(report.channel, report.model);
  const std::vector<std::string>& pauses = report.pauses();
  // Stops the test here on a wrong count, because the lambda below indexes the pauses without a
  // bounds check.
  ASSERT_EQ(pauses.size(), 2u);
  const auto row = [&](std::size_t pause, int r) { return RowsOfText(pauses[pause])[r - 1]; };
  EXPECT_EQ(row(0, 1), "        Year-End Equity Using Monthly and Optional Payment Plans");
  // Five heading rows come first, so year 17 stands on row 5 + 17 = 22. The second page starts
  // again at row 6 with year 18 and reaches year 30 on row 18.
  EXPECT_EQ(row(0, 22).substr(0, 7), "     17");
  EXPECT_EQ(row(0, 23), "");
  EXPECT_EQ(row(1, 1), "        Year-End Equity Using Monthly and Optional Payment Plans");
  EXPECT_EQ(row(1, 6).substr(0, 7), "     18");
  EXPECT_EQ(row(1, 18).substr(0, 7), "     30");
  EXPECT_EQ(row(1, 19), "");
  EXPECT_EQ(row(1, 20), "Monthly equity when Optionally Paid Mortgage paid off is   $30,792.26");
  EXPECT_EQ(row(1, 21), "");
  EXPECT_EQ(report.machine.printed(), "");
}

// After the year in which the optional plan is paid off only the monthly equity
// is shown; the payoff year itself still shows both.
TEST(EquityTable, DropsTheOptionalColumnsAfterThePayoffYear) {
  // The line is a 0-based index into the printout, where year n stands at n + 4: year 20 at 24,
  // year 21 at 25. The 11-month loan completes no year, so its payoff line already stands at index
  // 5, where year 1 would be. Fields left out of a TypedLoan keep their defaults.
  const struct {
    TypedLoan loan;
    std::size_t line;
    std::string text;
  } cases[] = {
      {TypedLoan{}, 24, "     20           33,591.83         100,000.00             66,408.17"},
      {TypedLoan{}, 25, "     21           37,665.19   "},
      {TypedLoan{.balance = 20000, .extra = 30000}, 5,
       "      1              111.12          20,000.00             19,888.88"},
      {TypedLoan{.balance = 20000, .extra = 30000}, 6, "      2              233.87   "},
      {TypedLoan{.extra = 0}, 34,
       "     30           99,996.14          99,996.14                  0.00"},
      {TypedLoan{.extra = 0}, 35,
       "Monthly equity when Optionally Paid Mortgage paid off is  $100,000.00"},
      {TypedLoan{.balance = 5000, .term = 11}, 3,
       "___________     _______________    ________________     __________________"},
      {TypedLoan{.balance = 5000, .term = 11}, 5,
       "Monthly equity when Optionally Paid Mortgage paid off is    $4,526.40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ReportRun report(c.loan);
    report.machine.AnyKeys();
    EquityTable(report.channel, report.model);
    const std::vector<std::string> lines = PrintedLines(report.machine.printed());
    ASSERT_GT(lines.size(), c.line);
    // The whole line is compared, so the blanks that end a row without optional columns count too.
    EXPECT_EQ(lines[c.line], c.text);
  }
}

}  // namespace
}  // namespace prepay
