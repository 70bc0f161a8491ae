#pragma once

#include "machine/screen/screen.h"

namespace prepay {

// What a character terminal shows for one cell of the screen: a Unicode glyph,
// in the terminal's own colours or in reverse video. Colour 7 on 0 is the
// terminal's default pair, so light and dark themes both read right; a cell on
// background 7 is reverse video, and one in colour 8 (the display's dark
// grey) is dimmed.
struct CellAppearance {
  char32_t glyph = U' ';
  bool reverse = false;
  bool dim = false;
  bool operator==(const CellAppearance&) const = default;
};

// In graphics mode a cell holding a written character shows that character;
// any other cell shows its pixels as braille dots, or a plain blank when none
// is on (so copied text has no stray pattern characters).
CellAppearance AppearanceOf(const Screen& screen, int row, int column);

// Under an image of the canvas a cell keeps only its written character, for
// copy and paste; the image shows the pixels.
CellAppearance AppearanceUnderImage(const Screen& screen, int row, int column);

}  // namespace prepay
