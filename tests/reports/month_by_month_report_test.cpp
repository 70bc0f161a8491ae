#include "reports/month_by_month_report.h"

#include <gtest/gtest.h>

#include "support/report_run.h"

namespace prepay {
namespace {

using testing::Destination;
using testing::LinesEqualTo;
using testing::PrintedLines;
using testing::ReportRun;
using testing::TypedLoan;

constexpr const char* kTitle = "             M O N T H    B Y    M O N T H    C O M P A R I S O N";

std::string ScreenRow(const std::string& shown, int row) {
  return testing::RowsOfText(shown)[static_cast<std::size_t>(row - 1)];
}

TEST(MonthByMonthReport, WritesTheDateWithBlanksAndTwoSlashes) {
  ReportRun report(TypedLoan{.balance = 5000, .term = 12, .month = 1, .day = 5, .year = 1994});
  report.machine.AnyKeys();
  MonthByMonthReport(report.channel, report.model);
  const std::vector<std::string> lines = PrintedLines(report.machine.printed());
  EXPECT_EQ(lines[4].substr(0, 13), " 1/ 5//1994  ");
  EXPECT_EQ(lines[12].substr(0, 13), " 9/ 5//1994  ");
  EXPECT_EQ(lines[13].substr(0, 13), "10/ 5//1994  ");
}

// On the screen each page holds 18 rows. The first page starts on row 1 of an
// empty screen; a continued page scrolls, so its 18th row stands on row 23 above
// the cursor's empty line, under one of the three empty lines and the heading.
TEST(MonthByMonthReport, PausesOnTheScreenAfterEvery18Rows) {
  ReportRun report(TypedLoan{.term = 120}, Destination::Screen);
  report.machine.AnyKeys();
  MonthByMonthReport(report.channel, report.model);
  ASSERT_EQ(report.model.scheduleLength, 120);
  const std::vector<std::string>& pauses = report.pauses();
  ASSERT_EQ(pauses.size(), 7u);  // 6 full pages and the end
  const struct {
    std::size_t pause;
    int row;
    std::string text;
  } cases[] = {
      {0, 1, kTitle},
      {0, 22, " 5/15//1997"},
      {0, 23, ""},
      {1, 1, ""},
      {1, 2, kTitle},
      {1, 6, " 6/15//1997"},
      {1, 23, "11/15//1998"},
      {1, 24, ""},
      {5, 23, "11/15//2004"},
      {6, 4, "11/15//2004"},
      {6, 7, ""},
      {6, 8, kTitle},
      {6, 12, "12/15//2004"},
      {6, 23, "11/15//2005"},
      {6, 24, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pause " << c.pause << " row " << c.row);
    EXPECT_EQ(ScreenRow(pauses[c.pause], c.row).substr(0, c.text.size() == 0 ? 80 : c.text.size()),
              c.text);
  }
  EXPECT_EQ(report.screen(), std::string(25, '\n'));  // cleared at the end
}

TEST(MonthByMonthReport, ALengthThatIsAMultipleOf18PausesOnceMoreUnderAFreshHeading) {
  ReportRun report(TypedLoan{.balance = 12000, .term = 36, .extra = 0}, Destination::Screen);
  report.machine.AnyKeys();
  MonthByMonthReport(report.channel, report.model);
  ASSERT_EQ(report.model.scheduleLength, 36);
  const std::vector<std::string>& pauses = report.pauses();
  ASSERT_EQ(pauses.size(), 3u);
  EXPECT_EQ(ScreenRow(pauses[1], 23).substr(0, 11), "11/15//1998");
  EXPECT_EQ(ScreenRow(pauses[2], 20), kTitle);
  EXPECT_EQ(ScreenRow(pauses[2], 19), "");
  EXPECT_EQ(ScreenRow(pauses[2], 16).substr(0, 11), "11/15//1998");
  EXPECT_EQ(report.screen(), std::string(25, '\n'));
}

// 59 rows follow each heading and every page is 66 lines, the last one ended by
// the form feed.
TEST(MonthByMonthReport, FillsEveryPrintedPageTo66LinesForA480MonthLoan) {
  ReportRun report(TypedLoan{.term = 480});
  report.machine.AnyKeys();
  MonthByMonthReport(report.channel, report.model);
  const int16_t length = report.model.scheduleLength;
  ASSERT_EQ(length, 480);
  const std::vector<std::string> lines = PrintedLines(report.machine.printed());
  const std::vector<std::size_t> headings = LinesEqualTo(lines, kTitle);
  ASSERT_EQ(headings.size(), 9u);  // 8 full pages of 59 rows, then 8 rows
  for (std::size_t page = 0; page < headings.size(); ++page) {
    EXPECT_EQ(headings[page], 66 * page);
  }
  for (std::size_t page = 0; page + 1 < headings.size(); ++page) {
    SCOPED_TRACE(page);
    const std::size_t top = headings[page];
    for (std::size_t line = top + 4; line < top + 63; ++line) EXPECT_EQ(lines[line][2], '/');
    for (std::size_t line = top + 63; line < top + 66; ++line) EXPECT_EQ(lines[line], "");
  }
  EXPECT_EQ(lines.size(), 66 * 8 + 4 + 8 + 1u);
  EXPECT_EQ(lines.back(), "\f");
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 11), "11/15//2035");
}

}  // namespace
}  // namespace prepay
