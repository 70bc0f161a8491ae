#include "console/help_screen.h"

namespace prepay {

Screen HelpScreen(HelpPage page) {
  Screen screen;
  int row = 2;
  for (std::string_view line : page) {
    for (std::size_t i = 0; i < line.size() && i + 3 <= kScreenColumns; ++i)
      screen.At(row, static_cast<int>(i) + 3).code = static_cast<uint8_t>(line[i]);
    ++row;
  }
  constexpr std::string_view kHint = "Press any key to return.";
  for (std::size_t i = 0; i < kHint.size(); ++i)
    screen.At(kScreenRows - 1, static_cast<int>(i) + 3).code = static_cast<uint8_t>(kHint[i]);
  // The title row in reverse video.
  for (int column = 1; column <= kScreenColumns; ++column) {
    Cell& cell = screen.At(2, column);
    cell.foreground = 0;
    cell.background = 7;
  }
  screen.SetCursor(kScreenRows - 1, 3 + static_cast<int>(kHint.size()));
  return screen;
}

}  // namespace prepay
