/*
 * Draws the interest payments graph for prepared loans and compares the captured screen with the
 * expected one. A loan comes from EnterLoan or from HandMadeSchedule, and its months must be
 * filled in before ShowGraph draws it. Text is compared by rows and columns counted from 1, lines
 * by pixels counted from 0 or by a hash of the canvas.
 */
#include "graphs/interest_payments_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphs/graphics_canvas.h"
#include "support/graph_capture.h"
#include "support/loan.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Line;
using testing::Row;
using testing::Rows;
using testing::ShowGraph;

// The frame is one pixel thick, with corners at (50, 10) and (565, 190) included. The last test
// takes it as the whole expected picture.
bool OnFrame(int x, int y) {
  const bool across = x >= 50 && x <= 565 && (y == 10 || y == 190);
  const bool down = y >= 10 && y <= 190 && (x == 50 || x == 565);
  return across || down;
}

// The text of columns 71 to 80 on every row that has any.
std::vector<std::pair<int, std::string>> AxisColumn(const Screen& screen) {
  std::vector<std::pair<int, std::string>> labels;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = Row(screen, row);
    // Index 70 is column 71. Rows that end sooner are left out, and leading blanks are kept, so a
    // label must match in its alignment too.
    if (text.size() > 70)
      labels.push_back({row, text.substr(70)});
  }
  return labels;
}

TEST(InterestPaymentsGraphTest, ReferenceLoanWithAHundredExtraEveryMonth) {
  const testing::ShownGraph shown =
      ShowGraph(InterestPaymentsGraph, *testing::EnterLoan({.extra = 100}));
  EXPECT_EQ(Rows(shown.screen), R"(      ---------     Interest Payments     ---------
      Optionally Paid Mortgage paid off in Feburary,  2015
      Total Optional Interest Payments  $125,418                       $200,000
      Traditional Interest Payments   $215,929



                                                                       $150,000


                                               $125,418
                                                Optional
                                                                       $100,000





                                                                        $50,000




                                                                             $0
   12/1995                                   2/2015               12/2025
)");
  EXPECT_EQ(testing::CanvasHash(shown.screen), 0x2a386cebd26138a6ull);
  EXPECT_EQ(shown.names, std::vector<std::string>{"interest-payments"});
  EXPECT_EQ(shown.modeAfter, DisplayMode::Graphics);
}

TEST(InterestPaymentsGraphTest, WithoutExtrasTheMarkerStandsOnTheRightEdge) {
  const testing::ShownGraph shown =
      ShowGraph(InterestPaymentsGraph, *testing::EnterLoan({.extra = 0}));
  const Screen& screen = shown.screen;
  // Both dates are 12/2025, one column apart: the one from column 67 lies over the one from column
  // 68, whose last 5 is left in column 74.
  EXPECT_EQ(Row(screen, 25), Line({{4, "12/1995"}, {67, "12/20255"}}));
  EXPECT_EQ(Row(screen, 1),
            Line({{7, "---------     Interest Payments     ---------"}, {71, "$215,929"}}));
  EXPECT_EQ(Row(screen, 2),
            Line({{7, "Optionally Paid Mortgage paid off in December,  2025"}, {72, "Optional"}}));
  EXPECT_EQ(testing::CanvasHash(screen), 0x0b9e1321109c3d9eull);
}

TEST(InterestPaymentsGraphTest, AnOptionalPlanThatNeverEndsGetsNoMarker) {
  LoanPlan model = *testing::EnterLoan({.extra = 100});
  // Ending the schedule one month early leaves the payoff outside it. The subtraction yields an
  // int, hence the cast.
  model.scheduleLength = static_cast<int16_t>(model.optionalPayoffMonth - 1);
  const testing::ShownGraph shown = ShowGraph(InterestPaymentsGraph, model);
  for (int row : {1, 2, 3}) EXPECT_LE(Row(shown.screen, row).size(), 70u) << row;
  // The total covers just the shortened schedule. The $150,000 label goes to y 190 - 150000 * 180
  // / 171347 = 32.4, and 32.4 / 8 is nearest to row 4.
  EXPECT_EQ(Row(shown.screen, 4),
            Line({{7, "Traditional Interest Payments   $171,347"}, {72, "$150,000"}}));
  EXPECT_EQ(Row(shown.screen, 25), "");
  EXPECT_FALSE(AxisColumn(shown.screen).empty());
}

// Two months whose traditional interest adds up to the total; the optional plan
// is not paid off, so only the row-4 line and the labels are written.
TEST(InterestPaymentsGraphTest, AxisLabelStepGrowsWithTheTotal) {
  using Labels = std::vector<std::pair<int, std::string>>;
  // The first two totals both print as $125,000, yet 124,999.99 gets steps of 25,000 and 125,000
  // gets 50,000: the step goes by the exact sum, not the rounded text. The $75,000 label is at y
  // 190 - 108 = 82, and 82 / 8 = 10.25 gives row 10.
  const struct {
    double first, second;
    const char* total;
    Labels labels;
  } cases[] = {
      {100000,
       24999.99,
       " $125,000",
       {{6, " $100,000"},
        {10, "  $75,000"},
        {15, "  $50,000"},
        {19, "  $25,000"},
        {24, "       $0"}}},
      {100000, 25000, " $125,000", {{6, " $100,000"}, {15, "  $50,000"}, {24, "       $0"}}},
      {200000, 50000, " $250,000", {{6, " $200,000"}, {15, " $100,000"}, {24, "       $0"}}},
  };
  for (const auto& c : cases) {
    LoanPlan model = testing::HandMadeSchedule(2);
    model.schedule(1).TraditionalInterest = c.first;
    model.schedule(2).TraditionalInterest = c.second;
    model.schedule(1).OptionalBalance = model.schedule(2).OptionalBalance = 500;
    const testing::ShownGraph shown = ShowGraph(InterestPaymentsGraph, model);
    EXPECT_EQ(AxisColumn(shown.screen), c.labels) << c.total;
    EXPECT_EQ(Row(shown.screen, 4), "      Traditional Interest Payments  " + std::string(c.total));
  }
}

// Optional interest below one eighteenth of the traditional total puts the
// marker's text on rows 23 to 25; the line ends there must not scroll the
// picture away.
TEST(InterestPaymentsGraphTest, AMarkerLowDownKeepsThePictureInPlace) {
  // The traditional total is 3 * 100 = 300, so a dollar is 180 / 300 = 0.6 pixels high. Two
  // optional months of 1 lie 1.2 above y 190, at 188.8; divided by 8 that is 23.6, hence row 24.
  const struct {
    double optionalInterestPerMonth;
    std::string row23, row24, row25;
  } cases[] = {
      // cumO 2: y 188.8, row 24; "Optional" on row 25, its start under the date.
      {1, "", Line({{45, "$2"}, {78, "$0"}}),
       Line({{4, "12/1995"}, {37, "1/1996ional"}, {68, "2/1996"}})},
      // cumO 10: y 184, row 23.
      {5, Line({{44, "$10"}}), Line({{40, "Optional"}, {78, "$0"}}),
       Line({{4, "12/1995"}, {37, "1/1996"}, {68, "2/1996"}})},
  };
  for (const auto& c : cases) {
    LoanPlan model = testing::HandMadeSchedule(3);
    for (int b = 1; b <= 3; ++b) model.schedule(b).TraditionalInterest = 100;
    model.schedule(1).OptionalInterest = model.schedule(2).OptionalInterest =
        c.optionalInterestPerMonth;
    // Only month 1 is given a balance here, so the payoff falls in month 2, January 1996, which is
    // the marker's date.
    model.schedule(1).OptionalBalance = 500;
    const testing::ShownGraph shown = ShowGraph(InterestPaymentsGraph, model);
    const Screen& screen = shown.screen;
    EXPECT_EQ(Row(screen, 1), Line({{7, "---------     Interest Payments     ---------"}}));
    EXPECT_EQ(Row(screen, 2), Line({{7, "Optionally Paid Mortgage paid off in January,  1996"}}));
    EXPECT_EQ(Row(screen, 4), "      Traditional Interest Payments       $300");
    EXPECT_EQ(Row(screen, 23), c.row23);
    EXPECT_EQ(Row(screen, 24), c.row24);
    EXPECT_EQ(Row(screen, 25), c.row25);
    // Scrolling up by one text row would move the top edge from y 10 to y 2 and leave (560, 10)
    // dark.
    EXPECT_TRUE(screen.Pixel(565, 100) && screen.Pixel(560, 10));  // the frame stays put
  }
}

TEST(InterestPaymentsGraphTest, NothingToScaleShowsTheFrameAndWhy) {
  const struct {
    const char* what;
    int16_t months;
    double interest;
    std::string reason, totalLine;
  } cases[] = {
      {"one month", 1, 800, "The next payment pays off the loan: there is nothing to graph.",
       "      Traditional Interest Payments       $800"},
      {"no interest", 3, 0, "No interest is charged on this loan: there is nothing to graph.",
       "      Traditional Interest Payments         $0"},
      {"no schedule", 0, 0, "No schedule has been built: there is nothing to graph.", ""},
  };
  for (const auto& c : cases) {
    LoanPlan model = testing::HandMadeSchedule(c.months);
    model.schedule(1).TraditionalInterest = c.interest;
    const testing::ShownGraph shown = ShowGraph(InterestPaymentsGraph, model);
    // Three line breaks put the total on row 4 and eight more put the reason on row 12; with the
    // last fourteen they make 25, one for each text row.
    EXPECT_EQ(Rows(shown.screen), std::string(3, '\n') + c.totalLine + std::string(8, '\n') +
                                      Line({{7, c.reason}}) + std::string(14, '\n'))
        << c.what;
    int stray = 0;
    for (int y = 0; y < kCanvasHeight; ++y) {
      const int row = TextCell::Containing(0, y).row;
      // Letters light pixels too, so the two rows that may hold text are left out of the
      // comparison with the frame.
      if (row == 4 || row == 12)
        continue;
      for (int x = 0; x < kCanvasWidth; ++x) stray += shown.screen.Pixel(x, y) != OnFrame(x, y);
    }
    EXPECT_EQ(stray, 0) << c.what;
  }
}

}  // namespace
}  // namespace prepay
