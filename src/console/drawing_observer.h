#pragma once

#include <cstdint>

namespace prepay {

// Told each drawing step of a graph as it reaches the canvas, so that another
// medium can redraw the same picture step by step (a label covers the lines
// drawn before it, later lines go over the label). It never changes a pixel.
class DrawingObserver {
 public:
  virtual ~DrawingObserver() = default;
  // The canvas was cleared in graphics mode: nothing drawn before stays.
  virtual void Cleared() = 0;
  // A line between two pixels (end points included) with its 16-bit style,
  // pixels visited from the end with the smaller x, before clipping.
  virtual void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t style) = 0;
  // A character written into a text cell on the canvas (code page 437).
  virtual void Character(int row, int column, uint8_t code) = 0;
};

}  // namespace prepay
