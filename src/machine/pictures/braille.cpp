#include "machine/pictures/braille.h"

namespace prepay {
namespace {

constexpr int kCellPixels = 8;
constexpr int kBlockWidth = 4;
constexpr int kBlockHeight = 2;

// Unicode numbers the dots down the left column 1, 2, 3, 7 and down the right
// column 4, 5, 6, 8; dot n is bit n - 1.
constexpr char32_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

bool BlockHasPixel(const Screen& screen, int left, int top) {
  for (int y = top; y < top + kBlockHeight; ++y) {
    for (int x = left; x < left + kBlockWidth; ++x) {
      if (screen.Pixel(x, y))
        return true;
    }
  }
  return false;
}

}  // namespace

char32_t BrailleForCell(const Screen& screen, int row, int column) {
  const int cellLeft = (column - 1) * kCellPixels;
  const int cellTop = (row - 1) * kCellPixels;
  char32_t glyph = 0x2800;
  for (int dotRow = 0; dotRow < 4; ++dotRow) {
    for (int dotColumn = 0; dotColumn < 2; ++dotColumn) {
      if (BlockHasPixel(screen, cellLeft + dotColumn * kBlockWidth,
                        cellTop + dotRow * kBlockHeight)) {
        glyph |= kDotBit[dotRow][dotColumn];
      }
    }
  }
  return glyph;
}

}  // namespace prepay
