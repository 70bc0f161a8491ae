/*
 * Scrolls the text window by one row in each display mode and checks that row 25 stays put.
 * Graphics mode moves pixels, text mode moves cells.
 */
#include "machine/screen/screen.h"

#include <gtest/gtest.h>

namespace prepay {
namespace {

TEST(Screen, ScrollingInGraphicsModeMovesTheWindowsPixelsAndKeepsRow25) {
  Screen screen;
  screen.SetMode(DisplayMode::Graphics);
  // A text row is 8 pixels high: 8 moves to 0 and 190 to 182, while 195 lies below the window,
  // which ends at 191.
  screen.SetPixel(10, 8, true);    // text row 2
  screen.SetPixel(20, 190, true);  // text row 24
  screen.SetPixel(30, 195, true);  // text row 25
  screen.At(25, 4).code = 'x';
  screen.ScrollTextWindow(0);
  EXPECT_TRUE(screen.Pixel(10, 0));
  EXPECT_FALSE(screen.Pixel(10, 8));
  EXPECT_TRUE(screen.Pixel(20, 182));
  EXPECT_FALSE(screen.Pixel(20, 190));
  EXPECT_TRUE(screen.Pixel(30, 195));
  EXPECT_FALSE(screen.Pixel(30, 187));
  EXPECT_EQ(screen.At(25, 4).code, 'x');
}

TEST(Screen, ScrollingInTextModeMovesRowsUpAndBlanksRow24InTheGivenColour) {
  Screen screen;
  // Each row gets its own letters in the first and last column, so a row moved only in part shows.
  // After scrolling, row 1 holds 'C', which was row 2's.
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.At(row, 1).code = static_cast<uint8_t>('A' + row);
    screen.At(row, 80).code = static_cast<uint8_t>('a' + row);
  }
  screen.SetPixel(5, 8, true);  // text mode leaves the canvas alone
  screen.ScrollTextWindow(7);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(screen.At(row, 1).code, 'A' + row + 1) << row;
    EXPECT_EQ(screen.At(row, 80).code, 'a' + row + 1) << row;
  }
  for (int column = 1; column <= kScreenColumns; ++column) {
    EXPECT_EQ(screen.At(24, column), (Cell{' ', 7, 7, false})) << column;
  }
  EXPECT_EQ(screen.At(25, 1).code, 'A' + 25);
  EXPECT_TRUE(screen.Pixel(5, 8));
}

}  // namespace
}  // namespace prepay
