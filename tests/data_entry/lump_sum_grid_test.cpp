/*
 * Plays keystrokes into the lump sum grid on a headless machine and checks the drawn page, the
 * cell under the cursor and the amounts stored in the loan terms. A test sets the loan, presets
 * amounts if it needs them, queues keys and calls Play. Running out of keys stops the grid in
 * mid-edit with the screen still readable, while END makes it return normally. Amounts persist
 * between plays of one test, but the grid reopens on its first page each time. Payment month 1 is
 * the loan's entry month, not January.
 */
#include "data_entry/lump_sum_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/text_console.h"
#include "machine/platform/headless_platform.h"
#include "model/loan_terms.h"
#include "support/reference_keys.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Line;

// A page shows eight years as columns and twelve months as rows. January of the first year is at
// row 7, column 11; each month adds one row and each year eight columns, so December of the eighth
// year is at (18, 67).
class LumpSumGridTest : public ::testing::Test {
 protected:
  // A loan of `term` months whose next payment falls in `month` of `year`.
  void Loan(int16_t term, int16_t month, int16_t year = 1995) {
    terms->termMonths = term;
    terms->entryMonth = month;
    terms->entryYear = year;
  }
  // Runs the grid on the keys typed; false when they ran out first.
  bool Play() {
    try {
      LumpSumGrid(console, *terms);
      return true;
    } catch (const SessionEnded&) {
      return false;
    }
  }
  // Screen columns count from 1 and string positions from 0: substr(10, 4) is the amount in
  // columns 11 to 14.
  std::string ScreenRow(int row) const { return testing::Row(console.screen(), row); }
  // The cell being edited when the keys ran out: its cursor.
  std::pair<int, int> EditedCell() const {
    return {console.screen().cursorRow(), console.screen().cursorColumn()};
  }
  int16_t& Extra(int month) { return terms->extraPayments(month); }
  // The year headings of the page shown, from the first.
  static std::string Headings(int firstYear) {
    std::string row(10, ' ');
    // Four digits and four blanks make the eight-column step; the last year gets no blanks because
    // the row read from the screen has no trailing ones.
    for (int k = 0; k < 8; ++k) row += std::to_string(firstYear + k) + (k < 7 ? "    " : "");
    return row;
  }

  HeadlessPlatform machine;
  TextConsole console{machine};
  std::unique_ptr<LoanTerms> terms = std::make_unique<LoanTerms>();
};

TEST_F(LumpSumGridTest, TheFrameAndAMarchStart) {
  Loan(360, 3);
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(2), "Enter lump sum payments in the month and year they are made.");
  EXPECT_EQ(ScreenRow(5), Headings(1995));
  // January and February 1995 fall before the first payment and show dashes; January 1996 is
  // already payment 11.
  EXPECT_EQ(ScreenRow(7), Line({{1, "January"},
                                {11, "----"},
                                {19, "   0"},
                                {27, "   0"},
                                {35, "   0"},
                                {43, "   0"},
                                {51, "   0"},
                                {59, "   0"},
                                {67, "   0"}}));
  EXPECT_EQ(ScreenRow(8).substr(0, 14), "Feburary  ----");
  EXPECT_EQ(ScreenRow(9).substr(0, 14), "March        0");
  EXPECT_EQ(ScreenRow(18).substr(0, 8), "December");
  EXPECT_EQ(ScreenRow(20),
            "Use:    PgDn for next series of years    PgUp for previous series of years");
  EXPECT_EQ(ScreenRow(21), "        \x18 to move up                     \x19 to move down");
  EXPECT_EQ(ScreenRow(22), "        TAB to move right                Shift-TAB to move left");
  EXPECT_EQ(ScreenRow(23), "        Ins to continue payment forward  END to stop making changes");
  EXPECT_EQ(EditedCell(), std::make_pair(9, 11));
}

TEST_F(LumpSumGridTest, CellsAfterTheTermShowDashes) {
  Loan(14, 1);
  ASSERT_FALSE(Play());
  // Payment 14 is February 1996, the last open cell; March 1996 would be payment 15.
  EXPECT_EQ(ScreenRow(8), Line({{1, "Feburary"},
                                {11, "   0"},
                                {19, "   0"},
                                {27, "----"},
                                {35, "----"},
                                {43, "----"},
                                {51, "----"},
                                {59, "----"},
                                {67, "----"}}));
  EXPECT_EQ(ScreenRow(9).substr(18, 4), "----");
}

TEST_F(LumpSumGridTest, PagingStaysWithinTheTerm) {
  Loan(360, 1);
  machine.Extended(scan::PageUp);
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(5), Headings(1995));

  const struct {
    int pageDowns;
    int firstYear;
  } cases[] = {{1, 2003}, {3, 2019}, {4, 2019}, {6, 2019}};
  // 360 months from January 1995 end in 2024, so the pages begin in 1995, 2003, 2011 and 2019, and
  // a fourth PgDn has nowhere to go.
  for (const auto& c : cases) {
    for (int i = 0; i < c.pageDowns; ++i) machine.Extended(scan::PageDown);
    ASSERT_FALSE(Play());
    EXPECT_EQ(ScreenRow(5), Headings(c.firstYear)) << c.pageDowns;
    EXPECT_EQ(EditedCell(), std::make_pair(7, 11)) << c.pageDowns;
  }
  machine.Extended(scan::PageDown).Extended(scan::PageDown).Extended(scan::PageUp);
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(5), Headings(2003));
}

TEST_F(LumpSumGridTest, AFortyYearTermHasFivePages) {
  Loan(480, 1);
  for (int i = 0; i < 6; ++i) machine.Extended(scan::PageDown);
  ASSERT_FALSE(Play());
  // 480 months fill five pages exactly; there is no sixth without a month.
  EXPECT_EQ(ScreenRow(5), Headings(1995 + 32));
  EXPECT_EQ(ScreenRow(18).substr(66, 4), "   0");
  EXPECT_EQ(EditedCell(), std::make_pair(7, 11));
}

TEST_F(LumpSumGridTest, TheLastMonthsOfATermAreReachedWhenThePaymentIsNotInJanuary) {
  // Month 95 of a March start is January of the ninth year: the second page.
  Loan(95, 3);
  machine.Extended(scan::PageDown).Type("50\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(5), Headings(2003));
  EXPECT_EQ(ScreenRow(7), Line({{1, "January"},
                                {11, "  50"},
                                {19, "----"},
                                {27, "----"},
                                {35, "----"},
                                {43, "----"},
                                {51, "----"},
                                {59, "----"},
                                {67, "----"}}));
  EXPECT_EQ(Extra(95), 50);
}

TEST_F(LumpSumGridTest, ANumberEndedByEnterIsStoredAndTheCursorStays) {
  Loan(360, 1);
  machine.Type("5000\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(Extra(1), 5000);
  EXPECT_EQ(ScreenRow(7).substr(10, 4), "5000");
  EXPECT_EQ(EditedCell(), std::make_pair(7, 11));

  // The first Enter stores 5000 and edits the cell again; the second ends an empty field and so
  // moves down a row.
  machine.Type("5000\n\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(EditedCell(), std::make_pair(8, 11));
}

TEST_F(LumpSumGridTest, TheNavigationKeysMoveBetweenCells) {
  Loan(360, 1);
  // From January of the second year (cell 13, reached by TAB from cell 1).
  const struct {
    uint8_t scanCode;
    std::pair<int, int> cell;
  } cases[] = {
      {scan::Down, {8, 19}}, {scan::Up, {18, 11}},    {scan::ShiftTab, {7, 11}},
      {scan::Home, {7, 11}}, {scan::Insert, {7, 19}},
  };
  // One after cell 13 is February 1996, one before it is December 1995, and twelve before it is
  // January 1995. Ins leaves the cursor where it is.
  for (const auto& c : cases) {
    machine.Type("\t").Extended(c.scanCode);
    ASSERT_FALSE(Play()) << int{c.scanCode};
    EXPECT_EQ(EditedCell(), c.cell) << int{c.scanCode};
  }
  // TAB in the last column leaves the page, which starts over at its first cell.
  machine.Type(std::string(7, '\t'));
  ASSERT_FALSE(Play());
  EXPECT_EQ(EditedCell(), std::make_pair(7, 67));
  machine.Type(std::string(8, '\t'));
  ASSERT_FALSE(Play());
  EXPECT_EQ(EditedCell(), std::make_pair(7, 11));
}

TEST_F(LumpSumGridTest, HomeGoesToTheFirstMonthOfThePaymentsAndEndLeaves) {
  Loan(360, 3);
  machine.Type("\t\t").Extended(scan::Down).Extended(scan::Home);
  ASSERT_FALSE(Play());
  EXPECT_EQ(EditedCell(), std::make_pair(9, 11));

  machine.Type("7").Extended(scan::End);
  ASSERT_TRUE(Play());
  EXPECT_EQ(Extra(1), 7);
  EXPECT_EQ(console.screen().mode(), DisplayMode::Graphics);
}

TEST_F(LumpSumGridTest, InsCopiesTheAmountIntoEveryLaterMonthOfTheTerm) {
  Loan(360, 1);
  // A marker just past the term, to show that the copy stops at payment 360.
  Extra(361) = 9;
  machine.Type("\t200").Extended(scan::Insert).Extended(scan::PageDown);
  ASSERT_FALSE(Play());
  EXPECT_EQ(Extra(1), 0);
  for (int month = 13; month <= 360; ++month) ASSERT_EQ(Extra(month), 200) << month;
  EXPECT_EQ(Extra(361), 9);
  EXPECT_EQ(ScreenRow(7).substr(10, 4), " 200");
  EXPECT_EQ(ScreenRow(18).substr(66, 4), " 200");
}

TEST_F(LumpSumGridTest, LettersAreNotStoredAndStayUntilThePageIsRedrawn) {
  Loan(360, 1);
  Extra(1) = 300;
  machine.Type("abc\t");
  ASSERT_FALSE(Play());
  EXPECT_EQ(Extra(1), 300);
  // The cell showed 300 with a blank in front; abc covers its first three columns and leaves the
  // last 0.
  EXPECT_EQ(ScreenRow(7).substr(10, 4), "abc0");
  EXPECT_EQ(EditedCell(), std::make_pair(7, 19));

  // Ended by Enter, the same cell is edited again.
  machine.Type("abc\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(EditedCell(), std::make_pair(7, 11));
}

TEST_F(LumpSumGridTest, AnAmountTooWideForTheCellIsShownWithAPercentSign) {
  Loan(360, 1);
  machine.Type("12345\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(Extra(1), 12345);
  EXPECT_EQ(ScreenRow(7).substr(10, 8), "%12345  ");
}

TEST_F(LumpSumGridTest, AStoredAmountReplacesAllThatWasTypedInTheCell) {
  Loan(360, 1);
  machine.Type("5000.4\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(Extra(1), 5000);
  // The fraction is dropped from the amount, and the redraw must clear beyond its four columns, or
  // the typed .4 would remain behind it.
  EXPECT_EQ(ScreenRow(7).substr(10, 12), "5000       0");
}

TEST_F(LumpSumGridTest, TypingStaysInsideItsCell) {
  Loan(360, 1);
  Extra(13) = 1234;
  machine.Type("123456789");
  ASSERT_FALSE(Play());
  // The cursor stays on the cell's last column.
  EXPECT_EQ(EditedCell(), std::make_pair(7, 18));
  // Cells are eight columns apart, so the ninth digit is refused and the 1234 in the next cell
  // stays intact.
  EXPECT_EQ(ScreenRow(7).substr(10, 12), "123456781234");
}

TEST_F(LumpSumGridTest, AnAmountOutside16BitsIsRefusedAndTheCellShowsWhatItHolds) {
  Loan(360, 1);
  Extra(1) = 25;
  // 32767.5 would fit if its fraction were cut off, yet it is above the limit and must be refused
  // as well.
  const std::string amounts[] = {"40000", "-32769", "32767.5"};
  for (const std::string& amount : amounts) {
    // Down would normally go on to February; a refused amount keeps the cursor in the cell for
    // another try.
    machine.Type(amount).Extended(scan::Down);
    ASSERT_FALSE(Play()) << amount;
    EXPECT_EQ(Extra(1), 25) << amount;
    EXPECT_EQ(ScreenRow(24),
              "Enter an amount between -32768 and 32767; spread more over two months")
        << amount;
    EXPECT_EQ(EditedCell(), std::make_pair(7, 11)) << amount;
    EXPECT_EQ(ScreenRow(7).substr(10, 8), "  25    ") << amount;
  }
  machine.Type("-32768\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(Extra(1), -32768);
  EXPECT_EQ(ScreenRow(24), "");
}

TEST_F(LumpSumGridTest, UpOrShiftTabBeforeTheFirstCellOfALaterPageShowsThePreviousPage) {
  Loan(360, 1);
  machine.Extended(scan::PageDown).Extended(scan::Up);
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(5), Headings(1995));
  EXPECT_EQ(EditedCell(), std::make_pair(18, 67));  // December of the eighth year

  // Shift-TAB on February of the ninth year: February of the eighth.
  machine.Extended(scan::PageDown).Extended(scan::Down).Extended(scan::ShiftTab).Type("9\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(5), Headings(1995));
  EXPECT_EQ(EditedCell(), std::make_pair(8, 67));
  // February of the ninth year is cell 98, and a year back is 98 - 12 = 86.
  EXPECT_EQ(Extra(86), 9);
}

TEST_F(LumpSumGridTest, UpOrShiftTabBeforeTheFirstPaymentGoesBackToIt) {
  Loan(360, 5);
  // May 1995 is payment 1, in row 11. The month and the year before it lie outside the loan, so
  // both keys return to May.
  machine.Extended(scan::Up).Extended(scan::ShiftTab);
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(5), Headings(1995));
  EXPECT_EQ(EditedCell(), std::make_pair(11, 11));
}

TEST_F(LumpSumGridTest, EnterPastTheLastCellStartsThePageOver) {
  Loan(360, 1);
  // Up from the second page lands on cell 96; Enter alone then leaves the page.
  machine.Extended(scan::PageDown).Extended(scan::Up).Type("\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(5), Headings(1995));
  // The next cell, 97, belongs to the second page, but Enter does not turn the page, so the cursor
  // goes back to cell 1.
  EXPECT_EQ(EditedCell(), std::make_pair(7, 11));
}

}  // namespace
}  // namespace prepay
