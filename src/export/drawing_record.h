#pragma once

#include <cstdint>
#include <vector>

#include "console/drawing_observer.h"

namespace prepay {

// One step that reached the canvas: a line between two pixels, or a character
// written into a text cell.
struct DrawingStep {
  enum class Kind { Line, Character };
  Kind kind = Kind::Line;
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint16_t style = 0;
  int row = 0, column = 0;
  uint8_t code = 0;
};

// The steps of one picture in the order they were drawn; a clear starts over.
class DrawingRecord : public DrawingObserver {
 public:
  void Cleared() override { steps_.clear(); }
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t style) override {
    steps_.push_back({DrawingStep::Kind::Line, x1, y1, x2, y2, style});
  }
  void Character(int row, int column, uint8_t code) override {
    DrawingStep step;
    step.kind = DrawingStep::Kind::Character;
    step.row = row;
    step.column = column;
    step.code = code;
    steps_.push_back(step);
  }
  const std::vector<DrawingStep>& steps() const { return steps_; }

 private:
  std::vector<DrawingStep> steps_;
};

}  // namespace prepay
