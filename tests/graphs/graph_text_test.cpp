/*
 * Checks where graph text lands on the screen, above all near its bottom edge. The fixture enters
 * graphics mode and writes a mark in row 1; each test then moves, prints, reads rows and cursor
 * back, and looks at the mark last.
 */
#include "graphs/graph_text.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/platform/headless_platform.h"
#include "support/graph_capture.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Line;
using testing::Row;

// Row 1 carries a mark: a scroll would move it away.
class GraphTextTest : public ::testing::Test {
 protected:
  GraphTextTest() {
    console.EnterGraphicsMode();
    text.MoveTo(1, 1);
    text.Item("mark");
  }
  // Declaration order matters: the console is built on the machine, and the text on the console.
  HeadlessPlatform machine;
  TextConsole console{machine};
  GraphText text{console};
};

TEST_F(GraphTextTest, TheBottomRowsNeverScrollTheWindow) {
  text.MoveTo(24, 75);
  text.Pictured("0123456789");
  // Columns 75 to 80 take six characters and the other four go on in row 25.
  EXPECT_EQ(Row(console.screen(), 24), Line({{75, "012345"}}));
  EXPECT_EQ(Row(console.screen(), 25), "6789");

  text.MoveTo(24, 78);
  text.Item("abcdef", true);
  EXPECT_EQ(Row(console.screen(), 25), "abcdef");
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 1);

  text.MoveTo(25, 79);
  text.Pictured("xyz");
  // The z wraps to column 1 of the same row, over the a.
  EXPECT_EQ(Row(console.screen(), 25), Line({{1, "zbcdef"}, {79, "xy"}}));
  EXPECT_EQ(Row(console.screen(), 1), "mark");
}

TEST_F(GraphTextTest, AboveTheBottomRowsTheConsoleRulesHold) {
  text.MoveTo(23, 75);
  text.Item("Monthly", true);
  EXPECT_EQ(Row(console.screen(), 24), "Monthly");
  EXPECT_EQ(console.cursorRow(), 25);

  text.MoveTo(5, 0);  // positions from odd data stay on the screen
  text.Free(int16_t{1996});
  EXPECT_EQ(Row(console.screen(), 5), " 1996");
  text.MoveTo(40, 90);
  text.Item("!");
  EXPECT_EQ(console.screen().At(25, 80).code, '!');
  EXPECT_EQ(Row(console.screen(), 1), "mark");
}

}  // namespace
}  // namespace prepay
