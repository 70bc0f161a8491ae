/*
 * Writes text on a graph one character at a time through the console, moving the cursor itself at
 * the points where a new line could scroll the picture. Item adds a fit check and then takes the
 * same path as Pictured; LineEnd serves both.
 */
#include "graphs/graph_text.h"

#include <algorithm>

#include "model/picture_formatter.h"

namespace prepay {
namespace {

constexpr int kLastWindowRow = 24;

}  // namespace

void GraphText::MoveTo(int row, int column) {
  console_.MoveCursor(std::clamp(row, 1, kScreenRows), std::clamp(column, 1, kScreenColumns));
}

void GraphText::Item(std::string_view text, bool lineEnd) {
  // At column 75 there are 80 - 75 + 1 = 6 columns left, so a seven-character item starts on the
  // next line.
  const int left = kScreenColumns - console_.cursorColumn() + 1;
  if (static_cast<int>(text.size()) > left && console_.cursorColumn() != 1)
    LineEnd();
  Pictured(text, lineEnd);
}

void GraphText::Pictured(std::string_view text, bool lineEnd) {
  for (char c : text) {
    // A write in column 80 of row 24 waits to continue on the next row.
    if (console_.cursorRow() == kLastWindowRow && console_.cursorColumn() > kScreenColumns) {
      console_.MoveCursor(kLastWindowRow + 1, 1);
    }
    console_.PrintPictured(std::string_view(&c, 1));
  }
  if (lineEnd)
    LineEnd();
}

void GraphText::Free(int16_t value, bool lineEnd) {
  Item(FreeFormat(value), lineEnd);
}

void GraphText::LineEnd() {
  if (console_.cursorRow() >= kLastWindowRow) {
    console_.MoveCursor(kScreenRows, 1);
  } else {
    console_.LineBreak();
  }
}

}  // namespace prepay
