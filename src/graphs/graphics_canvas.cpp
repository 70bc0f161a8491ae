#include "graphs/graphics_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace prepay {
namespace {

// Pixel coordinates beyond this distance are cut back along the line first, so
// that the stepping below works in exact integers. Only lines far off the
// canvas are affected, and those show nothing of their cut parts anyway.
constexpr double kFar = 1 << 24;

int64_t FloorDivide(int64_t numerator, int64_t denominator) {
  int64_t quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
    --quotient;
  return quotient;
}

// A line's two ends in pixel coordinates.
struct Segment {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// The segment cut to the square of half-width kFar (Liang-Barsky), keeping its
// direction; nothing when nothing of it lies inside.
std::optional<Segment> CutToFarSquare(const Segment& line) {
  const auto [x1, y1, x2, y2] = line;
  double enter = 0;
  double leave = 1;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + kFar, kFar - x1, y1 + kFar, kFar - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0)
        return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  if (enter > leave)
    return std::nullopt;
  return Segment{std::nearbyint(x1 + enter * dx), std::nearbyint(y1 + enter * dy),
                 std::nearbyint(x1 + leave * dx), std::nearbyint(y1 + leave * dy)};
}

bool StyleSetsPixel(LineStyle style, int64_t step) {
  return ((style >> (15 - step % 16)) & 1) != 0;
}

}  // namespace

double PixelCoordinate(double value) {
  return std::nearbyint(static_cast<double>(static_cast<float>(value)));
}

void GraphicsCanvas::DrawLine(double x1, double y1, double x2, double y2, LineStyle style) {
  x1 = PixelCoordinate(x1);
  y1 = PixelCoordinate(y1);
  x2 = PixelCoordinate(x2);
  y2 = PixelCoordinate(y2);
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return;
  std::optional<Segment> line = Segment{x1, y1, x2, y2};
  if (std::max({std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)}) > kFar)
    line = CutToFarSquare(*line);
  if (!line)
    return;
  DrawPixelLine(static_cast<int64_t>(line->x1), static_cast<int64_t>(line->y1),
                static_cast<int64_t>(line->x2), static_cast<int64_t>(line->y2), style);
}

void GraphicsCanvas::DrawBox(int x1, int y1, int x2, int y2) {
  DrawPixelLine(x1, y2, x2, y2, SolidStyle);
  DrawPixelLine(x1, y1, x2, y1, SolidStyle);
  DrawPixelLine(x2, y1, x2, y2, SolidStyle);
  DrawPixelLine(x1, y1, x1, y2, SolidStyle);
}

// Steps one pixel along the longer axis (rows when both are equal) from the end
// with the smaller x, the other coordinate following the ideal line, so the
// mask's pattern is anchored at that end. Only the steps that can land on the
// canvas are visited, but they are counted from the true start of the line.
void GraphicsCanvas::DrawPixelLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                   LineStyle style) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (observer_ != nullptr)
    observer_->Line(x1, y1, x2, y2, style);
  const int64_t dx = x2 - x1;
  const int64_t dy = y2 - y1;
  const bool alongColumns = dx > std::abs(dy);
  const int64_t steps = std::max(dx, std::abs(dy));
  const int64_t majorStart = alongColumns ? x1 : y1;
  const int64_t majorDirection = alongColumns || dy >= 0 ? 1 : -1;
  const int64_t minorStart = alongColumns ? y1 : x1;
  const int64_t minorDelta = alongColumns ? dy : dx;
  const int64_t majorLimit = (alongColumns ? kCanvasWidth : kCanvasHeight) - 1;

  // Steps k with 0 <= majorStart + k * majorDirection <= majorLimit.
  int64_t first = majorDirection > 0 ? -majorStart : majorStart - majorLimit;
  int64_t last = majorDirection > 0 ? majorLimit - majorStart : majorStart;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, steps);

  for (int64_t k = first; k <= last; ++k) {
    const int64_t major = majorStart + k * majorDirection;
    const int64_t minor =
        steps == 0 ? minorStart : minorStart + FloorDivide(2 * minorDelta * k + steps, 2 * steps);
    const int64_t x = alongColumns ? major : minor;
    const int64_t y = alongColumns ? minor : major;
    if (x < 0 || x >= kCanvasWidth || y < 0 || y >= kCanvasHeight)
      continue;
    if (StyleSetsPixel(style, k))
      screen_.SetPixel(static_cast<int>(x), static_cast<int>(y), true);
  }
}

}  // namespace prepay
