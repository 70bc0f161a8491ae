#pragma once

#include <optional>
#include <string>

#include "machine/pictures/graphics_detection.h"
#include "machine/screen/screen.h"

namespace prepay {

// Keeps the terminal's image of the canvas in step with the screen shown: the
// bytes to write around each update of the cells. With braille it never
// writes anything.
class CanvasOverlay {
 public:
  explicit CanvasOverlay(GraphicsProtocol protocol) : protocol_(protocol) {}

  GraphicsProtocol protocol() const { return protocol_; }
  // A screen in graphics mode is shown as an image over the cells.
  bool Covers(const Screen& screen) const {
    return protocol_ != GraphicsProtocol::Braille && screen.mode() == DisplayMode::Graphics;
  }

  // Before drawing cells that no image covers: the bytes that take the image
  // away, or nothing when none is shown.
  std::string Remove();
  // Whether Remove erases the cells with the image (every cell must then be
  // drawn again).
  bool RemoveErasesCells() const { return protocol_ == GraphicsProtocol::Sixel; }

  // After the cells under the image are drawn: the image of the screen's
  // canvas, `width` x `height` pixels (Sixel only; kitty fits the cells), or
  // nothing when the terminal shows it already. `cellsDrawn` says cells were
  // written, which may have painted over or erased it.
  std::string Place(const Screen& screen, bool cellsDrawn, int width, int height);

  // The terminal has been cleared or resized: the next Place sends it again.
  void Forget() { current_ = false; }

 private:
  GraphicsProtocol protocol_;
  // An image may stand on the terminal.
  bool shown_ = false;
  // It is the image of `placed_`, at `width_` x `height_`.
  bool current_ = false;
  std::optional<Screen> placed_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace prepay
