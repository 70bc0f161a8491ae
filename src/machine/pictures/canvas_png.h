#pragma once

#include <cstdint>
#include <vector>

#include "machine/base/result.h"
#include "machine/screen/screen.h"

namespace prepay {

inline constexpr int kCanvasImageWidth = kCanvasWidth;
// Every pixel row doubled: the proportions of the display the graphs were made for.
inline constexpr int kCanvasImageHeight = 2 * kCanvasHeight;

// The whole canvas as a two-colour PNG (black background, light grey
// foreground), 640 x 400 with every pixel row doubled. Written characters are
// already pixels on the canvas. The error: libpng ran out of memory.
Result<std::vector<uint8_t>> EncodeCanvasPng(const Screen& screen);

}  // namespace prepay
