#include "machine/pictures/canvas_overlay.h"

#include "machine/pictures/image_protocols.h"

namespace prepay {
namespace {

bool SameCanvas(const Screen& a, const Screen& b) {
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y))
        return false;
    }
  }
  return true;
}

}  // namespace

std::string CanvasOverlay::Remove() {
  current_ = false;
  if (!shown_)
    return {};
  shown_ = false;
  return protocol_ == GraphicsProtocol::Kitty ? KittyDeleteImage() : SixelErase();
}

std::string CanvasOverlay::Place(const Screen& screen, bool cellsDrawn, int width, int height) {
  if (!Covers(screen))
    return {};
  // Cells written may have painted over a Sixel image, or erased a kitty one
  // with the line.
  if (current_ && !cellsDrawn && width == width_ && height == height_ &&
      SameCanvas(*placed_, screen))
    return {};
  std::string bytes;
  if (protocol_ == GraphicsProtocol::Kitty) {
    // The old image goes first, in case the terminal would keep it beside the new.
    bytes = (shown_ ? KittyDeleteImage() : std::string{}) + KittyCanvasImage(screen);
  } else {
    bytes = SixelCanvasImage(screen, width, height);
  }
  shown_ = true;
  current_ = true;
  placed_ = screen;
  width_ = width;
  height_ = height;
  return bytes;
}

}  // namespace prepay
