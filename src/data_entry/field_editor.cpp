#include "data_entry/field_editor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "machine/platform/platform.h"

namespace prepay {
namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;

// The navigation key of a scan code; nothing for every other extended key.
std::optional<FieldEnd> NavigationKey(uint8_t scanCode) {
  switch (scanCode) {
    case scan::PageUp:
      return FieldEnd::PageUp;
    case scan::PageDown:
      return FieldEnd::PageDown;
    case scan::Home:
      return FieldEnd::Home;
    case scan::ShiftTab:
      return FieldEnd::ShiftTab;
    case scan::Up:
      return FieldEnd::Up;
    case scan::Down:
      return FieldEnd::Down;
    case scan::End:
      return FieldEnd::End;
    case scan::Insert:
      return FieldEnd::Insert;
    default:
      return std::nullopt;
  }
}

void WriteAt(TextConsole& console, int row, int column, char c) {
  console.MoveCursor(row, column);
  console.PrintText(std::string(1, c));
}

}  // namespace

FieldResult FieldEditor(TextConsole& console, const Field& field) {
  const int row = field.row;
  const int lastColumn = field.lastColumn;
  int cursorColumn = field.column;
  FieldResult result;
  console.MoveCursor(row, field.column);

  for (;;) {
    // A full field keeps the cursor on its last character.
    console.ShowBlockCursor(row, std::min(cursorColumn, lastColumn));
    const KeyEvent key = console.WaitForKey();
    const uint8_t code = key.code;

    if (code == kBackspace) {
      if (cursorColumn > field.column) {
        // Blanks the removed character and the cell after it, within the field.
        if (cursorColumn <= lastColumn)
          WriteAt(console, row, cursorColumn, ' ');
        --cursorColumn;
        WriteAt(console, row, cursorColumn, ' ');
        result.text.resize(static_cast<std::size_t>(cursorColumn - field.column));
      }
    } else if (code >= 32 && code != 127) {
      // Codes from 128 are the code page's letters (é, ñ); numbers refuse them.
      if (cursorColumn <= lastColumn) {
        result.text += static_cast<char>(code);
        WriteAt(console, row, cursorColumn, static_cast<char>(code));
        ++cursorColumn;
      }
    } else if (code == kTab) {
      result.end = FieldEnd::Tab;
      return result;
    } else if (code == kEnter) {
      result.end = FieldEnd::Enter;
      return result;
    } else if (code == 0) {
      if (const std::optional<FieldEnd> end = NavigationKey(key.scan)) {
        result.end = *end;
        return result;
      }
    }
  }
}

}  // namespace prepay
