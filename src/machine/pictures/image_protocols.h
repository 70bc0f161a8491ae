#pragma once

#include <string>

#include "machine/screen/screen.h"

namespace prepay {

// The kitty graphics protocol: the canvas PNG in chunked base64, transmitted
// and placed at once over 80 x 25 cells from the top-left corner (the cursor
// is saved around it and not moved), replies suppressed. It replaces any
// earlier image of prepay's.
std::string KittyCanvasImage(const Screen& screen);
// Deletes prepay's image and frees its data in the terminal.
std::string KittyDeleteImage();

// The canvas as a two-colour Sixel image of `width` x `height` pixels from the
// top-left corner, each pixel taken from the canvas point it falls on (640 x
// 400 is the canvas with rows doubled). The cursor is saved around it.
std::string SixelCanvasImage(const Screen& screen, int width, int height);
// Sixel images cannot be deleted: the screen is erased instead.
std::string SixelErase();

}  // namespace prepay
