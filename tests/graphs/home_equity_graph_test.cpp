#include "graphs/home_equity_graph.h"

#include <gtest/gtest.h>

#include <string>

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

bool OnFrame(int x, int y) {
  const bool across = x >= 50 && x <= 590 && (y == 10 || y == 190);
  const bool down = y >= 10 && y <= 190 && (x == 50 || x == 590);
  return across || down;
}

TEST(HomeEquityGraphTest, ReferenceLoanWithAHundredExtraEveryMonth) {
  const testing::ShownGraph shown = ShowGraph(HomeEquityGraph, *testing::EnterLoan({.extra = 100}));
  EXPECT_EQ(Rows(shown.screen), R"(                                  Home Equity
 $100,000
          During Feburary,  2015  you could
          own your home free and clear
          with the Optional payment method.
          Using traditional monthly payments,
          your equity will then be   $30,792.






                                                            Monthly


  $30,792

               Optional




 $0
   12/1995                                     2/2015                12/2025
)");
  EXPECT_EQ(testing::CanvasHash(shown.screen), 0x1b6d2f57d153f2eeull);
  EXPECT_EQ(shown.names, std::vector<std::string>{"home-equity"});
  EXPECT_EQ(shown.modeAfter, DisplayMode::Text);
}

// Optional and traditional balances are equal: the marker stands on the right
// edge, and the end date overwrites its date but for the last digit.
TEST(HomeEquityGraphTest, WithoutExtrasTheMarkerStandsOnTheRightEdge) {
  const testing::ShownGraph shown = ShowGraph(HomeEquityGraph, *testing::EnterLoan({.extra = 0}));
  const Screen& screen = shown.screen;
  EXPECT_EQ(Row(screen, 25), Line({{4, "12/1995"}, {70, "12/20255"}}));
  EXPECT_EQ(Row(screen, 3), Line({{11, "During December,  2025  you could"}}));
  EXPECT_EQ(Row(screen, 7), Line({{11, "your equity will then be  $100,000."}}));
  EXPECT_EQ(Row(screen, 2), " $100,000");
  EXPECT_EQ(testing::CanvasHash(screen), 0x13d812a8216e9e5cull);
}

// The schedule ends before the optional plan is paid off: no marker, so only
// the frame, the lines and their labels. The traditional equity stays below
// the "Monthly" threshold in these months.
TEST(HomeEquityGraphTest, AnOptionalPlanThatNeverEndsGetsNoMarker) {
  LoanPlan model = *testing::EnterLoan({.extra = 100});
  model.scheduleLength = static_cast<int16_t>(model.optionalPayoffMonth - 1);
  const testing::ShownGraph shown = ShowGraph(HomeEquityGraph, model);
  EXPECT_EQ(Rows(shown.screen),
            std::string(18, '\n') + Line({{25, "Optional"}}) + std::string(7, '\n'));
}

// "Monthly" placed in column 77 does not fit and moves to the next row first,
// like any item; the picture does not move.
TEST(HomeEquityGraphTest, AMonthlyLabelTooFarRightStartsTheNextRow) {
  LoanPlan model = testing::HandMadeSchedule(11);
  for (int b = 1; b <= 10; ++b) model.schedule(b) = {1000, 1000};
  model.schedule(11) = {0, 0};
  const testing::ShownGraph shown = ShowGraph(HomeEquityGraph, model);
  EXPECT_EQ(Row(shown.screen, 1), Line({{35, "Home Equity"}}));
  EXPECT_EQ(Row(shown.screen, 2), "   $1,000");
  EXPECT_EQ(Row(shown.screen, 3), Line({{1, "Monthly"}, {11, "During October,  1996  you could"}}));
  EXPECT_TRUE(shown.screen.Pixel(300, 190));  // the frame's bottom edge is still in place
}

// One month only, or nothing owed after month 1: no scale, so the frame and a
// line saying why.
TEST(HomeEquityGraphTest, NothingToScaleShowsTheFrameAndWhy) {
  const std::string paidOff = "The next payment pays off the loan: there is nothing to graph.";
  const struct {
    const char* what;
    int16_t months;
    double firstBalance;
    std::string reason;
  } cases[] = {
      {"one month", 1, 500, paidOff},
      {"balance 0 after month 1", 3, 0, paidOff},
      {"no schedule", 0, 0, "No schedule has been built: there is nothing to graph."},
  };
  for (const auto& c : cases) {
    LoanPlan model = testing::HandMadeSchedule(c.months);
    model.schedule(1) = {c.firstBalance, c.firstBalance};
    const testing::ShownGraph shown = ShowGraph(HomeEquityGraph, model);
    EXPECT_EQ(Rows(shown.screen),
              std::string(11, '\n') + Line({{11, c.reason}}) + std::string(14, '\n'))
        << c.what;
    int stray = 0;
    for (int y = 0; y < kCanvasHeight; ++y) {
      if (TextCell::Containing(0, y).row == 12)
        continue;
      for (int x = 0; x < kCanvasWidth; ++x) stray += shown.screen.Pixel(x, y) != OnFrame(x, y);
    }
    EXPECT_EQ(stray, 0) << c.what;
  }
}

}  // namespace
}  // namespace prepay
