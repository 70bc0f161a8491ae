/*
 * Checks pixel by pixel what the graphics canvas draws: rounding of coordinates, the text cell
 * grid, patterned lines, boxes, and how text and lines share the screen. Expected pictures are
 * sets of x, y pairs built by small helpers, and OnPixels reads the drawn ones back from the
 * screen. Whole sets are compared, so a stray pixel fails a test just as a missing one does.
 */
#include "graphs/graphics_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "console/text_console.h"
#include "machine/platform/headless_platform.h"
#include "machine/screen/glyphs.h"

namespace prepay {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels OnPixels(const Screen& screen) {
  Pixels on;
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      if (screen.Pixel(x, y))
        on.insert({x, y});
    }
  }
  return on;
}

// Both ends are included when the stride lands on them: from 10 to 20 by 2 gives 10, 12 and so on
// up to 20.
Pixels Row(int y, int fromX, int toX, int stride = 1) {
  Pixels row;
  for (int x = fromX; x <= toX; x += stride) row.insert({x, y});
  return row;
}

Pixels Column(int x, int fromY, int toY, int stride) {
  Pixels column;
  // A negative stride walks up the screen, so the end test turns round: from 21 to 11 by -2 gives
  // 21, 19 and so on down to 11. The stride must not be 0, or y would never move.
  for (int y = fromY; stride > 0 ? y <= toY : y >= toY; y += stride) column.insert({x, y});
  return column;
}

// Takes copies, so merge can empty b without touching the caller's sets; a pixel in both is kept
// once.
Pixels Union(Pixels a, Pixels b) {
  a.merge(b);
  return a;
}

// Ties go to the even neighbour: 49.5 and 50.5 both give 50, 51.5 gives 52. Without the step
// through single precision, 50.5000001 would give 51 and 49.4999999 would give 49.
TEST(PixelCoordinateTest, SinglePrecisionFirstThenHalvesToEven) {
  const struct {
    double coordinate;
    double pixel;
  } cases[] = {
      {49.5, 50},
      {50.5, 50},
      {50.6, 51},
      {51.5, 52},
      {-0.5, 0},
      {-1.5, -2},
      {50.5000001, 50},  // single precision makes it exactly 50.5
                         // first
      {49.4999999, 50},  // and this 49.5
      {189.99999999, 190},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelCoordinate(c.coordinate), c.pixel) << c.coordinate;
}

// Rows and columns count from 1: pixel x 56, y 191 is in row 191 / 8 + 1 = 24, column 56 / 8 + 1 =
// 8.
TEST(TextCellTest, CellsAreEightByEightFromTheTopLeft) {
  EXPECT_EQ(TextCell::Containing(0, 0), (TextCell{1, 1}));
  EXPECT_EQ(TextCell::Containing(639, 199), (TextCell{25, 80}));
  EXPECT_EQ(TextCell::Containing(56, 191), (TextCell{24, 8}));
  EXPECT_EQ((TextCell{25, 80}).left(), 632);
  EXPECT_EQ((TextCell{25, 80}).top(), 192);
}

// The pattern is read from its top bit, one bit a pixel, and repeats after sixteen: 0x8000 lights
// x 0, 16 and 32. A horizontal line counts from its smaller x, a vertical one from the point given
// first. Clipped pixels still use up bits, so a dotted line from -11 lights the odd columns,
// starting at 1.
TEST(GraphicsCanvasTest, LinesSetTheirPixelsInTheOrderAndPatternGiven) {
  const struct {
    const char* what;
    double x1, y1, x2, y2;
    LineStyle style;
    Pixels expected;
  } cases[] = {
      {"solid point", 100.2, 99.6, 99.8, 100.4, SolidStyle, {{100, 100}}},
      {"dotted point", 100, 100, 100, 100, DottedStyle, {{100, 100}}},
      {"dotted from the smaller x", 300, 100, 50, 100, DottedStyle, Row(100, 50, 300, 2)},
      {"even length, smaller x first", 21, 5, 10, 5, DottedStyle, Row(5, 10, 20, 2)},
      {"vertical from the first point", 7, 10, 7, 20, DottedStyle, Column(7, 10, 20, 2)},
      {"vertical from the first point, upwards", 7, 21, 7, 10, DottedStyle, Column(7, 21, 11, -2)},
      {"one bit in sixteen", 0, 3, 40, 3, 0x8000, {{0, 3}, {16, 3}, {32, 3}}},
      {"dashes", 0, 3, 11, 3, 0xF0F0, Union(Row(3, 0, 3), Row(3, 8, 11))},
      {"diagonal steps rows", 0, 0, 3, 3, SolidStyle, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"clipped at both sides", -10, 50, 700, 50, SolidStyle, Row(50, 0, 639)},
      {"pattern counted from the hidden start", -11, 60, 20, 60, DottedStyle, Row(60, 1, 19, 2)},
      {"far end cut back", 50, 70, 1e30, 70, SolidStyle, Row(70, 50, 639)},
      {"wholly off the canvas", -5, -5, -1, 300, SolidStyle, {}},
      {"not a number", 10, 10, std::numeric_limits<double>::quiet_NaN(), 20, SolidStyle, {}},
      {"infinite", 10, 10, std::numeric_limits<double>::infinity(), 10, SolidStyle, {}},
  };
  // A fresh Screen for each case keeps earlier lines out of the comparison. A finite far end such
  // as 1e30 is cut back to the edge, while an infinite or NaN coordinate draws nothing.
  for (const auto& c : cases) {
    Screen screen;
    GraphicsCanvas(screen).DrawLine(c.x1, c.y1, c.x2, c.y2, c.style);
    EXPECT_EQ(OnPixels(screen), c.expected) << c.what;
  }
}

// Pixel count max(dx, dy) + 1, both end points, and no gaps: each pixel steps
// one along the longer axis and at most one along the other.
TEST(GraphicsCanvasTest, SlopedLinesRunWithoutGapsBetweenTheirEndPoints) {
  const struct {
    int x1, y1, x2, y2;
  } cases[] = {{0, 0, 10, 4},      {10, 4, 0, 0},      {5, 190, 590, 12}, {590, 12, 5, 190},
               {300, 0, 310, 199}, {310, 0, 300, 199}, {0, 0, 639, 199},  {20, 20, 23, 21}};
  for (const auto& c : cases) {
    Screen screen;
    GraphicsCanvas(screen).DrawLine(c.x1, c.y1, c.x2, c.y2, SolidStyle);
    const Pixels on = OnPixels(screen);
    const int dx = std::abs(c.x2 - c.x1);
    const int dy = std::abs(c.y2 - c.y1);
    ASSERT_EQ(on.size(), static_cast<std::size_t>(std::max(dx, dy) + 1)) << c.x1 << "," << c.y1;
    EXPECT_TRUE(on.count({c.x1, c.y1}) && on.count({c.x2, c.y2}));
    std::vector<std::pair<int, int>> path(on.begin(), on.end());
    // The set is ordered by x first, which follows a flat line. A steep line has several pixels to
    // one x, and may run left as it goes down, so it is sorted by y to make neighbours in the path
    // neighbours on the line.
    if (dx <= dy) {
      std::sort(path.begin(), path.end(),
                [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
      const int stepX = std::abs(path[i].first - path[i - 1].first);
      const int stepY = std::abs(path[i].second - path[i - 1].second);
      EXPECT_EQ(dx > dy ? stepX : stepY, 1);
      EXPECT_LE(dx > dy ? stepY : stepX, 1);
    }
  }
}

TEST(GraphicsCanvasTest, ZeroBitsOfThePatternLeavePixelsAsTheyWere) {
  Screen screen;
  screen.SetPixel(51, 100, true);
  GraphicsCanvas(screen).DrawLine(50, 100, 53, 100, DottedStyle);
  // The pattern sets 50 and 52, skips 51, which stays on from before, and skips 53, which stays
  // off.
  EXPECT_EQ(OnPixels(screen), Row(100, 50, 52));
}

TEST(GraphicsCanvasTest, DrawBoxSetsTheFourSidesAndNothingInside) {
  // The second set names the same two corners in the opposite order and must give the same box.
  for (const auto& corners : {std::vector<int>{50, 10, 590, 190}, {590, 190, 50, 10}}) {
    Screen screen;
    GraphicsCanvas(screen).DrawBox(corners[0], corners[1], corners[2], corners[3]);
    Pixels expected = Row(10, 50, 590);
    expected.merge(Row(190, 50, 590));
    expected.merge(Column(50, 10, 190, 1));
    expected.merge(Column(590, 10, 190, 1));
    EXPECT_EQ(OnPixels(screen), expected);
  }
}

// A written character replaces its whole cell; a line drawn later goes over it.
TEST(GraphicsCanvasTest, LabelsEraseEarlierLinesAndLaterLinesCrossThem) {
  HeadlessPlatform machine;
  TextConsole console(machine);
  console.EnterGraphicsMode();
  Screen& screen = console.screen();
  GraphicsCanvas canvas(screen);
  canvas.DrawLine(0, 36, 639, 36, SolidStyle);  // through text row 5
  console.MoveCursor(5, 10);
  console.PrintText("AB");
  for (const int column : {10, 11}) {
    const TextCell cell{5, column};
    const Glyph& glyph = GlyphFor(screen.At(5, column).code);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Bit 7 of a glyph row is its leftmost pixel, hence 7 - x. Unlit pixels are compared too,
        // which shows that the line at y 36 is gone from the cell.
        EXPECT_EQ(screen.Pixel(cell.left() + x, cell.top() + y), ((glyph[y] >> (7 - x)) & 1) != 0);
      }
    }
  }
  // Columns 10 and 11 cover x 72 to 87, so the line must survive right beside them.
  EXPECT_TRUE(screen.Pixel(71, 36));
  EXPECT_TRUE(screen.Pixel(88, 36));

  canvas.DrawLine(72, 32, 87, 32, SolidStyle);
  for (int x = 72; x <= 87; ++x) EXPECT_TRUE(screen.Pixel(x, 32)) << x;
  // Drawing over the cell changes its pixels but leaves it marked as written.
  EXPECT_TRUE(screen.At(5, 10).written);
}

}  // namespace
}  // namespace prepay
