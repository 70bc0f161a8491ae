#include "reports/amortization_schedule.h"

#include <gtest/gtest.h>

#include "console/report_destination.h"
#include "support/report_run.h"

namespace prepay {
namespace {

using testing::Destination;
using testing::LinesEqualTo;
using testing::PrintedLines;
using testing::ReportRun;
using testing::RowsOfText;
using testing::TypedLoan;

constexpr const char* kColumnTitles =
    "Payment    This       Principal    Interest       New        Payment Due";

AmortizationPlan PlanNamed(const std::string& name) {
  return name == "Traditional" ? AmortizationPlan::Traditional : AmortizationPlan::Optional;
}

// Menu option 9 after its questions.
void ChooseAndPrint(ReportRun& report) {
  const AmortizationPlan plan = AskAmortizationPlan(report.console);
  ChooseReportDestination(report.channel);
  AmortizationSchedule(report.channel, report.model, plan);
}

std::vector<std::string> PrintedSchedule(const TypedLoan& loan, const std::string& plan) {
  ReportRun report(loan);
  report.machine.AnyKeys();
  AmortizationSchedule(report.channel, report.model, PlanNamed(plan));
  return PrintedLines(report.machine.printed());
}

bool IsAnnualTotal(const std::string& line) {
  return line.find("Annual Total") != std::string::npos;
}

TEST(ChooseAmortizationPlan, AsksUntilOOrTThenTheDestination) {
  const struct {
    std::string answers;
    std::string planName;
  } cases[] = {
      {"o\nP\n", "Optional"},
      {"T\nP\n", "Traditional"},
      {"x\n\nOT\nt\nP\n", "Traditional"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    ReportRun report(TypedLoan{.balance = 5000, .term = 12}, c.answers);
    report.machine.AnyKeys();
    ChooseAndPrint(report);
    EXPECT_EQ(report.channel.device(), ReportChannel::Device::Printer);
    EXPECT_EQ(PrintedLines(report.machine.printed()).front(),
              c.planName + " PAYMENT PLAN   A M O R T I Z A T I O N    S C H E D U L E");
    EXPECT_EQ(report.machine.keysLeft(), 5000u);  // nothing waited on the printer
  }
}

TEST(ChooseAmortizationPlan, ShowsTheOptionsAndAsksOnRow8) {
  ReportRun report(TypedLoan{.balance = 5000, .term = 12}, "t\nP\n");
  report.machine.AnyKeys();
  ChooseAndPrint(report);
  EXPECT_EQ(report.pauses().front(),
            "        Amortization Schecule Options\n\n"
            "        O) Optional Amortization Schedule\n\n"
            "        T) Traditional Amortization Schedule\n\n\n"
            "Enter O or T:?\n" +
                std::string(17, '\n'));
}

// A schedule that starts in January: the column heading's own empty line and
// two more stand above row 1.
TEST(AmortizationSchedule, AJanuaryStartHasTwoEmptyLinesAboveRow1) {
  const std::vector<std::string> lines = PrintedSchedule(
      TypedLoan{.balance = 5000, .term = 24, .month = 1, .day = 1, .year = 2000}, "Traditional");
  EXPECT_EQ(lines[4], kColumnTitles);
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9].substr(0, 4), "   1");
  EXPECT_EQ(lines[9].substr(61), " 1/ 1/2000");
  EXPECT_EQ(lines[20].substr(0, 4), "  12");
  EXPECT_EQ(lines[21], "");
  EXPECT_EQ(lines[22].substr(0, 17), "2000 Annual Total");
  EXPECT_EQ(lines[23], "");
  EXPECT_EQ(lines[24].substr(0, 4), "  13");
}

// Each printed page is 66 lines and starts with the column heading; a total that
// a page break leaves open is completed by the first filling line.
TEST(AmortizationSchedule, FillsEveryPrintedPageTo66LinesForA480MonthLoan) {
  for (const std::string plan : {"Traditional", "Optional"}) {
    SCOPED_TRACE(plan);
    const std::vector<std::string> lines = PrintedSchedule(TypedLoan{.term = 480}, plan);
    const std::vector<std::size_t> headings = LinesEqualTo(lines, kColumnTitles);
    ASSERT_GT(headings.size(), 3u);
    EXPECT_EQ(headings[0], 4u);
    for (std::size_t page = 1; page < headings.size(); ++page) {
      EXPECT_EQ(headings[page], 66 * page) << "page " << page;
      EXPECT_EQ(lines[headings[page] - 1], "");
    }
    EXPECT_EQ(lines.back(), "\f");
    EXPECT_LE(lines.size(), 66 * headings.size());
  }
}

// Whatever month the schedule starts in, an annual total never shares its line
// with a month row: after a page break on a December row the January row is too
// close to the heading for the spacing lines.
TEST(AmortizationSchedule, AnAnnualTotalNeverSharesItsLineWithAMonthRow) {
  for (int16_t month = 1; month <= 12; ++month) {
    for (const std::string plan : {"Traditional", "Optional"}) {
      SCOPED_TRACE(::testing::Message() << plan << " from month " << month);
      const std::vector<std::string> lines =
          PrintedSchedule(TypedLoan{.month = month, .day = 1, .year = 2000}, plan);
      int totals = 0;
      for (const std::string& line : lines) {
        if (!IsAnnualTotal(line))
          continue;
        ++totals;
        EXPECT_EQ(line.size(), 43u) << line;
      }
      EXPECT_GT(totals, 15);
    }
  }
}

TEST(AmortizationSchedule, CompletesTheTotalBeforeTheJanuaryRowAfterABreakOnDecember) {
  const std::vector<std::string> lines =
      PrintedSchedule(TypedLoan{.month = 2, .day = 1, .year = 2000, .extra = 0}, "Traditional");
  ASSERT_EQ(lines[65], "");
  ASSERT_EQ(lines[66], kColumnTitles);
  EXPECT_EQ(lines[69].substr(0, 4), "  47");
  EXPECT_EQ(lines[69].substr(61), "12/ 1/2003");
  EXPECT_EQ(lines[70], "");
  EXPECT_EQ(lines[71], "2003 Annual Total        743.21    9,787.63");
  EXPECT_EQ(lines[72].substr(0, 4), "  48");
  EXPECT_EQ(lines[72].substr(61), " 1/ 1/2004");
}

// On the screen a break comes when the counter reaches 22; an open total is
// completed before the pause, so each pause ends on a whole line above the
// cursor. From May the fourth page break falls on a December row.
TEST(AmortizationSchedule, OnTheScreenPausesOnWholeLines) {
  for (const int16_t month : {1, 5}) {
    SCOPED_TRACE(month);
    ReportRun report(TypedLoan{.term = 60, .month = month, .day = 1, .year = 2000}, "S\n");
    report.machine.AnyKeys();
    ChooseReportDestination(report.channel);
    AmortizationSchedule(report.channel, report.model, PlanNamed("Traditional"));
    const std::vector<std::string> pauses(report.pauses().begin() + 2, report.pauses().end());
    ASSERT_GE(pauses.size(), 4u);
    int totalsRightAboveARow = 0;
    for (const std::string& shown : pauses) {
      const std::vector<std::string> rows = RowsOfText(shown);
      EXPECT_EQ(rows[23], "");
      EXPECT_NE(rows[22], "");
      for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        if (!IsAnnualTotal(rows[r]))
          continue;
        EXPECT_EQ(rows[r].size(), 43u) << rows[r];
        if (rows[r + 1].starts_with("  "))
          ++totalsRightAboveARow;
      }
    }
    EXPECT_EQ(totalsRightAboveARow > 0, month == 5);
    EXPECT_EQ(RowsOfText(pauses.back())[22].substr(0, 12), "GRAND TOTAL:");
    EXPECT_EQ(report.machine.printed(), "");
  }
}

// The optional plan ends with its last payment; one that pays off in month 1 has
// a single row, and one that never pays off earlier matches the traditional plan.
TEST(AmortizationSchedule, TheOptionalPlanStopsAfterItsLastPayment) {
  const std::vector<std::string> month1 =
      PrintedSchedule(TypedLoan{.balance = 20000, .extra = 30000}, "Optional");
  ASSERT_EQ(month1.size(), 11u);
  EXPECT_EQ(month1[7], "   1     20,166.67    20,000.00      166.67          0.00    12/15/1995");
  EXPECT_EQ(month1[8], "");
  EXPECT_EQ(month1[9], "GRAND TOTAL:          20,000.00      166.67");
  EXPECT_EQ(month1[10], "\f");

  std::vector<std::string> optional = PrintedSchedule(TypedLoan{.extra = 0}, "Optional");
  std::vector<std::string> traditional = PrintedSchedule(TypedLoan{.extra = 0}, "Traditional");
  EXPECT_EQ(optional.front(), "Optional PAYMENT PLAN   A M O R T I Z A T I O N    S C H E D U L E");
  optional.erase(optional.begin());
  traditional.erase(traditional.begin());
  EXPECT_EQ(optional, traditional);

  const std::vector<std::string> reference = PrintedSchedule(TypedLoan{}, "Optional");
  EXPECT_EQ(reference[reference.size() - 4].substr(0, 4), " 231");
}

}  // namespace
}  // namespace prepay
