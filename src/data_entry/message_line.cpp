/*
 * Blanks and rewrites the single row on which the data-entry screens show their refusals.
 */
#include "data_entry/message_line.h"

namespace prepay {

void ClearMessageLine(TextConsole& console) {
  console.MoveCursor(kMessageRow, 1);
  console.PrintSpaces(78);
}

void ShowMessage(TextConsole& console, std::string_view message) {
  ClearMessageLine(console);
  // Printing the blanks moved the cursor along the row.
  console.MoveCursor(kMessageRow, 1);
  console.PrintPictured(message);
}

}  // namespace prepay
