#pragma once

#include <cstdint>
#include <string>

#include "console/text_console.h"
#include "machine/screen/screen.h"

namespace prepay {

// Where a field stands on the screen. Typing runs from `column` at most to
// `lastColumn` (column 80 unless the layout has something to the right of
// it): a printable key beyond it is refused, so neither the text nor the
// cursor ever goes past it.
struct Field {
  int16_t row = 1;
  int16_t column = 1;
  int16_t lastColumn = kScreenColumns;
};

// The key that ended a field.
enum class FieldEnd { Enter, Tab, ShiftTab, Up, Down, PageUp, PageDown, Home, End, Insert };

struct FieldResult {
  std::string text;
  FieldEnd end = FieldEnd::Enter;
};

// Edits one field in place: typing overwrites what the screen shows there,
// Backspace removes the last character, and TAB, Enter or one of the eight
// navigation keys ends the field. Other keys are ignored.
FieldResult FieldEditor(TextConsole& console, const Field& field);

}  // namespace prepay
