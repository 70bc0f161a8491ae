#include "reports/explanation_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"
#include "support/report_run.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Destination;
using testing::PrintedLines;
using testing::ReportRun;
using testing::Row;

TEST(ExplanationReport, PrinterGetsTwoPagesEachEndedByAFormFeedAndNeverWaits) {
  ReportRun printer;

  ExplanationReport(printer.channel, printer.model);

  const std::vector<std::string> lines = PrintedLines(printer.machine.printed());
  ASSERT_EQ(lines.size(), 55u + 1 + 53 + 1);
  EXPECT_EQ(lines[55], "\f");
  EXPECT_EQ(lines[109], "\f");
  EXPECT_EQ(lines[57], "               How Do I Start My Optional Payment Plan?");
  for (const std::string& line : lines) EXPECT_LE(testing::Columns(line), 80u) << line;
  EXPECT_EQ(printer.machine.pollCount(), 0);
}

TEST(ExplanationReport, ScreenClearsTwiceAndPausesSevenTimes) {
  ReportRun screen({}, Destination::Screen);
  screen.console.PrintText("Enter S or P:? S", true);
  screen.machine.Type("1234567");
  screen.machine.RecordShownScreens();

  ExplanationReport(screen.channel, screen.model);

  EXPECT_EQ(screen.machine.keysLeft(), 0u);
  const std::vector<Screen>& pauses = screen.machine.shownScreens();
  ASSERT_EQ(pauses.size(), 7u);
  const std::string title = "               Why the Optional Payment Plan Works So Well";
  // After page 1 line 18 the cleared screen holds lines 1 to 18.
  EXPECT_EQ(Row(pauses[0], 1), title);
  EXPECT_EQ(Row(pauses[0], 15).substr(0, 13), "You also must");
  EXPECT_EQ(Row(pauses[0], 19), "");
  // After lines 33 and 47 the text has scrolled on below.
  EXPECT_EQ(Row(pauses[1], 23), "");
  EXPECT_EQ(Row(pauses[1], 24), "");
  EXPECT_EQ(Row(pauses[2], 23).substr(0, 2), "or");
  // The page end waits with line 55 on the screen, then page 2 starts at the top.
  EXPECT_EQ(Row(pauses[3], 23).substr(0, 8), "        ");
  EXPECT_EQ(Row(pauses[4], 1), "");
  EXPECT_EQ(Row(pauses[4], 2), "               How Do I Start My Optional Payment Plan?");
  EXPECT_EQ(Row(pauses[4], 21), "");
}

// A two-month loan entered after a long one: the rows past its schedule are
// empty, so no figure of the earlier loan appears.
TEST(ExplanationReport, ShortScheduleShowsNoFigureOfAnEarlierLoan) {
  ReportRun printer;
  LoanTerms terms = printer.model.terms;
  terms.originalBalance = 1000;
  terms.outstandingBalance = 1000;
  terms.termMonths = 2;
  printer.model = *testing::BuiltWith(terms, LevelPayment(terms).value());
  ASSERT_EQ(printer.model.scheduleLength, 2);

  ExplanationReport(printer.channel, printer.model);

  const std::vector<std::string> lines = PrintedLines(printer.machine.printed());
  EXPECT_EQ(lines[41],
            "If you added approximately     $0.00 to your monthly payment each month for");
  EXPECT_EQ(lines[44], "(totalling  $6,075.12) by making      $0.00 in Optional Payments.");
  EXPECT_EQ(lines[45], "This produces a net interest savings of  $6,075.12 -     $0.00");
  EXPECT_EQ(lines[46], "or  $6,075.12.");
}

}  // namespace
}  // namespace prepay
