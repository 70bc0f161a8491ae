/*
 * Changes the display memory as a whole: mode switch, blanking and the scroll of rows 1 to 24,
 * plus the throwing side of the bounds checks. Cells and canvas are separate arrays over one grid,
 * so a text scroll in graphics mode has to move the pixels as well.
 */
#include "machine/screen/screen.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace prepay {

void Screen::SetMode(DisplayMode mode) {
  mode_ = mode;
}

void Screen::Clear(uint8_t background) {
  for (Cell& cell : cells_) cell = Cell{' ', 7, background, false};
  canvas_.fill(0);
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

void Screen::ScrollTextWindow(uint8_t background) {
  constexpr std::size_t windowRows = kScreenRows - 1;
  constexpr std::size_t rowCells = kScreenColumns;
  // The destination lies before the source, so the overlapping ranges are copied correctly front
  // to back.
  std::copy(cells_.begin() + rowCells, cells_.begin() + windowRows * rowCells, cells_.begin());
  std::fill(cells_.begin() + (windowRows - 1) * rowCells, cells_.begin() + windowRows * rowCells,
            Cell{' ', 7, background, false});
  if (mode_ == DisplayMode::Text)
    return;
  // The canvas scrolls with the text, 8 pixel rows per text row; row 25 stays.
  constexpr std::size_t textRowWords = 8 * kWordsPerPixelRow;
  // 24 text rows of 80 words each end at word 1920 of 2000, where row 25's pixels begin.
  const auto windowEnd = canvas_.begin() + windowRows * textRowWords;
  std::copy(canvas_.begin() + textRowWords, windowEnd, canvas_.begin());
  std::fill(windowEnd - textRowWords, windowEnd, uint64_t{0});
}

void Screen::ThrowOutside(int row, int column) {
  throw std::out_of_range("screen cell " + std::to_string(row) + "," + std::to_string(column));
}

std::size_t Screen::PixelIndex(int x, int y) {
  if (x < 0 || x >= kCanvasWidth || y < 0 || y >= kCanvasHeight) {
    throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y));
  }
  // Pixel 639,199 gives 127999, the last bit of the canvas.
  return static_cast<std::size_t>(y * kCanvasWidth + x);
}

}  // namespace prepay
