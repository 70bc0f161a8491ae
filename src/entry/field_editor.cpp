/*
 * Runs the key loop of one input field, echoing each accepted character and keeping the text and
 * the cursor column in the run's EntryState. The caller sets fieldRow and fieldColumn before the
 * call and reads fieldText and keys after it. The text is not judged here; a caller that needs a
 * number checks it afterwards.
 */
#include "entry/field_editor.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "shell/run.h"

namespace prepay {
namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;

// Sets the flag of a navigation key; false for every other extended key.
bool SetNavigationFlag(NavigationKeys& keys, uint8_t scanCode) {
  switch (scanCode) {
    case scan::PageUp:
      keys.pageUpKey = 1;
      return true;
    case scan::PageDown:
      keys.pageDownKey = 1;
      return true;
    case scan::Home:
      keys.homeKey = 1;
      return true;
    case scan::ShiftTab:
      keys.shiftTabKey = 1;
      return true;
    case scan::Up:
      keys.upKey = 1;
      return true;
    case scan::Down:
      keys.downKey = 1;
      return true;
    case scan::End:
      keys.endKey = 1;
      return true;
    case scan::Insert:
      keys.insKey = 1;
      return true;
    default:
      return false;
  }
}

void WriteAt(TextConsole& console, int row, int column, char c) {
  console.MoveCursor(row, column);
  console.PrintText(std::string(1, c));
}

}  // namespace

void FieldEditor(Run& run, int16_t lastColumn) {
  TextConsole& console = run.console;
  EntryState& entry = run.entry;
  const int row = entry.fieldRow;
  console.MoveCursor(row, entry.fieldColumn);
  entry.cursorColumn = entry.fieldColumn;
  entry.fieldText.clear();
  // Flags left from the previous field would otherwise be taken for the key that ended this one.
  entry.keys = NavigationKeys{};

  for (;;) {
    // A full field keeps the cursor on its last character.
    console.ShowBlockCursor(row, std::min(entry.cursorColumn, lastColumn));
    std::string key;
    while ((key = console.PollKey()).empty()) console.Idle();
    uint8_t code = static_cast<uint8_t>(key[0]);

    if (code == kBackspace) {
      if (entry.cursorColumn > entry.fieldColumn) {
        // Blanks the removed character and the cell after it, within the field.
        if (entry.cursorColumn <= lastColumn)
          WriteAt(console, row, entry.cursorColumn, ' ');
        --entry.cursorColumn;
        WriteAt(console, row, entry.cursorColumn, ' ');
        // The text length always equals cursorColumn minus fieldColumn: in a field at column 50
        // holding "123", Backspace moves the cursor from 53 to 52 and leaves two characters.
        entry.fieldText.resize(static_cast<std::size_t>(entry.cursorColumn - entry.fieldColumn));
      }
    } else if (code >= 32 && code <= 126) {
      // cursorColumn may reach lastColumn + 1, which marks a full field: columns 42 to 44 take
      // three characters, and a fourth is dropped at 45.
      if (entry.cursorColumn <= lastColumn) {
        entry.fieldText += static_cast<char>(code);
        WriteAt(console, row, entry.cursorColumn, static_cast<char>(code));
        ++entry.cursorColumn;
      }
    } else if (code == 0) {
      const uint8_t scanCode = key.size() > 1 ? static_cast<uint8_t>(key[1]) : 0;
      // A known navigation key is turned into Enter so that the test below ends the field; other
      // extended keys become 0 and are ignored.
      code = SetNavigationFlag(entry.keys, scanCode) ? kEnter : 0;
    }

    if (code == kTab)
      entry.keys.tabKey = 1;
    if (code == kTab || code == kEnter)
      return;
  }
}

}  // namespace prepay
