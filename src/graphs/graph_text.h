#pragma once

#include <cstdint>
#include <string_view>

#include "console/text_console.h"

namespace prepay {

// Text on a graph, through the console's cursor and printing rules, with one
// difference: the text window never scrolls while a graph is shown, since that
// would move the picture. What would end a line on row 24 continues on row 25
// instead, and row 25 returns to its own column 1 as the console does.
class GraphText {
 public:
  explicit GraphText(TextConsole& console) : console_(console) {}

  // Positions computed from unusual data are kept on the screen.
  void MoveTo(int row, int column);
  // One item: moves to a new line first when it does not fit on this one.
  void Item(std::string_view text, bool lineEnd = false);
  // Text made through a picture: no fit check.
  void Pictured(std::string_view text, bool lineEnd = false);
  void Free(int16_t value, bool lineEnd = false);
  void LineEnd();

 private:
  TextConsole& console_;
};

}  // namespace prepay
