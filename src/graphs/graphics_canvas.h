#pragma once

#include <cstdint>

#include "console/drawing_observer.h"
#include "machine/screen/screen.h"

namespace prepay {

// Which pixels of a line are set. Before each pixel the mask is rotated left by
// one bit; the bit that leaves the top sets the pixel when it is 1 and leaves it
// as it was when it is 0. Every line starts again from the mask as given.
using LineStyle = uint16_t;
inline constexpr LineStyle SolidStyle = 65535;
inline constexpr LineStyle DottedStyle = 43690;  // 1010 1010 1010 1010

// One 8 x 8 cell of the text grid laid over the canvas: row r and column c
// (1-based) cover pixel columns 8(c-1)..8c-1 and pixel rows 8(r-1)..8r-1.
struct TextCell {
  int row = 1;
  int column = 1;
  int left() const { return 8 * (column - 1); }
  int top() const { return 8 * (row - 1); }
  static TextCell Containing(int x, int y) { return {y / 8 + 1, x / 8 + 1}; }
  bool operator==(const TextCell&) const = default;
};

// A real coordinate as a pixel: rounded to single precision first, then to the
// nearest whole number, halves to even (49.5 and 50.5 both give 50).
double PixelCoordinate(double value);

// The 640 x 200 drawing surface of the graphs, over the console's screen. Text
// shares the surface through the console: a written character replaces its
// whole 8 x 8 cell, and lines drawn later go over it.
class GraphicsCanvas {
 public:
  explicit GraphicsCanvas(Screen& screen, DrawingObserver* observer = nullptr)
      : screen_(screen), observer_(observer) {}

  // The straight line between two points in the foreground colour, clipped at
  // the canvas edges. A coordinate that is not a finite number draws nothing.
  void DrawLine(double x1, double y1, double x2, double y2, LineStyle style);
  // The solid outline of the rectangle with these opposite corners.
  void DrawBox(int x1, int y1, int x2, int y2);

 private:
  void DrawPixelLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, LineStyle style);

  Screen& screen_;
  DrawingObserver* observer_;
};

}  // namespace prepay
