#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace prepay {

struct Run;

// Edits one field in place at (fieldRow, fieldColumn): typing overwrites what
// the screen shows there, Backspace removes the last character, and TAB, Enter
// or one of the eight navigation keys ends the field (NavigationKeys tells
// which). Leaves the typed text in fieldText.
//
// The field runs at most to lastColumn (column 80 unless the caller's layout
// has something to the right of it): a printable key beyond it is refused, so
// neither the text nor the cursor ever goes past it.
void FieldEditor(Run& run, int16_t lastColumn = ScreenColumns);

}  // namespace prepay
