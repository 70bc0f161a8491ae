#include "machine/terminal/cell_appearance.h"

#include <gtest/gtest.h>

namespace prepay {
namespace {

TEST(CellAppearance, TextCellsShowTheirGlyphInDefaultOrReverseVideo) {
  const struct {
    uint8_t code;
    uint8_t foreground;
    uint8_t background;
    CellAppearance expected;
  } cases[] = {{201, 7, 0, {U'╔', false}},
               {'A', 0, 7, {U'A', true}},
               {' ', 7, 7, {U' ', true}},
               // Text in its own background colour cannot be seen.
               {'X', 7, 7, {U' ', true}},
               {'X', 0, 0, {U' ', false}}};
  for (const auto& c : cases) {
    Screen screen;
    screen.At(4, 10) = Cell{c.code, c.foreground, c.background, false};
    EXPECT_EQ(AppearanceOf(screen, 4, 10), c.expected) << int(c.code);
  }
}

TEST(CellAppearance, GraphicsCellsShowWrittenCharactersElsePixelsAsBraille) {
  Screen screen;
  screen.SetMode(DisplayMode::Graphics);
  // Row 3, columns 1 and 2: pixels in both, a character written over the second.
  screen.SetPixel(0, 16, true);
  screen.SetPixel(8, 16, true);
  screen.At(3, 2) = Cell{'5', 7, 0, true};
  screen.At(3, 3) = Cell{'7', 7, 0, false};

  EXPECT_EQ(AppearanceOf(screen, 3, 1), (CellAppearance{U'\u2801', false}));
  EXPECT_EQ(AppearanceOf(screen, 3, 2), (CellAppearance{U'5', false}));
  // A code left in a cell that was never written in graphics mode is not shown.
  EXPECT_EQ(AppearanceOf(screen, 3, 3), (CellAppearance{U' ', false}));
  EXPECT_EQ(AppearanceOf(screen, 10, 40), (CellAppearance{U' ', false}));

  // Under an image the pixels are the image's; only written text stays.
  EXPECT_EQ(AppearanceUnderImage(screen, 3, 1), (CellAppearance{U' ', false}));
  EXPECT_EQ(AppearanceUnderImage(screen, 3, 2), (CellAppearance{U'5', false}));
  EXPECT_EQ(AppearanceUnderImage(screen, 3, 3), (CellAppearance{U' ', false}));
}

}  // namespace
}  // namespace prepay
