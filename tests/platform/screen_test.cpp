/*
 * Checks that scrolling in graphics mode moves pixels up one text row of 8 lines, while row 25
 * keeps both its pixels and its text.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

namespace prepay {
namespace {

TEST(Screen, ScrollingInGraphicsModeMovesTheWindowsPixelsAndKeepsRow25) {
  Screen screen;
  screen.SetMode(DisplayMode::Graphics);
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

}  // namespace
}  // namespace prepay
