/*
 * Holds what the screen shows: a grid of text cells and a one-bit canvas of pixels, which are
 * cleared together and, outside text mode, scroll together. Rows and columns count from 1 while
 * pixels count from 0; Index and PixelIndex turn them into array positions and throw on anything
 * outside.
 */
#include "platform/screen.h"

#include <stdexcept>
#include <string>

namespace prepay {

void Screen::SetMode(DisplayMode mode) {
  mode_ = mode;
}

void Screen::Clear(uint8_t background) {
  for (Cell& cell : cells_) cell = Cell{' ', 7, background, false};
  canvas_.reset();
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

void Screen::ScrollTextWindow(uint8_t background) {
  constexpr int windowRows = ScreenRows - 1;
  for (int row = 1; row < windowRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) At(row, column) = At(row + 1, column);
  }
  for (int column = 1; column <= ScreenColumns; ++column) {
    At(windowRows, column) = Cell{' ', 7, background, false};
  }
  if (mode_ == DisplayMode::Text)
    return;
  // The canvas scrolls with the text, 8 pixel rows per text row; row 25 stays.
  constexpr int windowBottom = 8 * windowRows;
  std::bitset<CanvasWidth * 8> bottomRow;
  for (int i = 0; i < CanvasWidth * 8; ++i) bottomRow[i] = canvas_[windowBottom * CanvasWidth + i];
  // Bit y * CanvasWidth + x is one pixel, so a right shift by eight rows moves the picture up: row
  // 8 lands on row 0. It also pulls the fixed bottom band into the eight rows above it, which is
  // why those are blanked and the saved band is put back.
  canvas_ >>= 8 * CanvasWidth;
  for (int i = (windowBottom - 8) * CanvasWidth; i < CanvasHeight * CanvasWidth; ++i) {
    canvas_[i] = false;
  }
  for (int i = 0; i < CanvasWidth * 8; ++i) canvas_[windowBottom * CanvasWidth + i] = bottomRow[i];
}

std::size_t Screen::Index(int row, int column) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) {
    throw std::out_of_range("screen cell " + std::to_string(row) + "," + std::to_string(column));
  }
  return static_cast<std::size_t>((row - 1) * ScreenColumns + (column - 1));
}

std::size_t Screen::PixelIndex(int x, int y) {
  if (x < 0 || x >= CanvasWidth || y < 0 || y >= CanvasHeight) {
    throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y));
  }
  return static_cast<std::size_t>(y * CanvasWidth + x);
}

}  // namespace prepay
