#pragma once

#include "machine/screen/screen.h"

namespace prepay {

// The braille character (U+2800 plus dot bits) standing for the pixels of one
// 8 x 8 text cell of the canvas. Braille has 2 x 4 dots, so each dot stands for
// a block 4 pixels wide and 2 high and is raised when any pixel of it is on.
// A cell with no pixel on gives U+2800, the blank braille pattern.
char32_t BrailleForCell(const Screen& screen, int row, int column);

}  // namespace prepay
