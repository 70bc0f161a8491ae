#include "machine/pictures/braille.h"

#include <gtest/gtest.h>

namespace prepay {
namespace {

// Cell (row 2, column 3) covers pixels x 16..23, y 8..15.
constexpr int kLeft = 16;
constexpr int kTop = 8;

TEST(Braille, EachDotStandsForAFourByTwoBlockOfItsCell) {
  // One pixel, the far corner of each block, raises exactly that block's dot.
  const struct {
    int blockColumn;
    int blockRow;
    char32_t glyph;
  } cases[] = {{0, 0, U'\u2801'}, {0, 1, U'\u2802'}, {0, 2, U'\u2804'}, {0, 3, U'\u2840'},
               {1, 0, U'\u2808'}, {1, 1, U'\u2810'}, {1, 2, U'\u2820'}, {1, 3, U'\u2880'}};
  for (const auto& c : cases) {
    Screen screen;
    screen.SetMode(DisplayMode::Graphics);
    screen.SetPixel(kLeft + 4 * c.blockColumn + 3, kTop + 2 * c.blockRow + 1, true);
    EXPECT_EQ(BrailleForCell(screen, 2, 3), c.glyph) << c.blockColumn << "," << c.blockRow;
  }
}

TEST(Braille, APatternShowsOnlyInItsOwnCell) {
  Screen screen;
  screen.SetMode(DisplayMode::Graphics);
  // A diagonal from the top-left to the bottom-right corner of the cell.
  for (int i = 0; i < 8; ++i) screen.SetPixel(kLeft + i, kTop + i, true);
  // Left dots 1, 2 (rows 0..3); right dots 6, 8 (rows 4..7).
  EXPECT_EQ(BrailleForCell(screen, 2, 3), U'\u28A3');
  EXPECT_EQ(BrailleForCell(screen, 2, 2), U'\u2800');
  EXPECT_EQ(BrailleForCell(screen, 2, 4), U'\u2800');
  EXPECT_EQ(BrailleForCell(screen, 1, 3), U'\u2800');
  EXPECT_EQ(BrailleForCell(screen, 3, 3), U'\u2800');
}

TEST(Braille, CornerCellsOfTheCanvas) {
  Screen screen;
  screen.SetMode(DisplayMode::Graphics);
  for (int y = 192; y < 200; ++y) {
    for (int x = 632; x < 640; ++x) screen.SetPixel(x, y, true);
  }
  screen.SetPixel(0, 0, true);
  EXPECT_EQ(BrailleForCell(screen, 25, 80), U'\u28FF');
  EXPECT_EQ(BrailleForCell(screen, 1, 1), U'\u2801');
}

}  // namespace
}  // namespace prepay
