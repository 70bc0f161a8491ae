/*
 * Turns a help topic into a finished screen of character cells and returns it by value, without
 * displaying it. LinesOf supplies the text, and HelpScreen places it from row 2 down, adds a hint
 * near the bottom and colours the title.
 */
#include "shell/help_screen.h"

#include <string_view>
#include <vector>

namespace prepay {
namespace {

// The views point at string literals, which last as long as the program, so they stay valid after
// the return. Each topic's title must be its first line, because HelpScreen reverses the colours
// of the row where that line lands.
std::vector<std::string_view> LinesOf(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::InputScreen:
      return {
          "Mortgage input screen",
          "",
          "  Type a value and press ENTER or TAB to go on to the next one.",
          "  ENTER on an empty field keeps the value shown beside it.",
          "  Backspace removes the last character typed.",
          "  A value that cannot be used is refused with a message on row 24;",
          "  type it again.",
          "",
          "  The monthly payment is worked out as soon as the rate is accepted,",
          "  the outstanding balance as soon as the payments made are.",
          "  Answer Y at the last question to enter lump sums month by month.",
          "",
          "  To change a value later, choose 10 (Enter New Data) from the menu.",
      };
    case HelpTopic::LumpSumGrid:
      return {
          "Lump sum payments",
          "",
          "  Each cell is the extra amount, in whole dollars, paid in that month.",
          "  Type an amount and press ENTER to store it.",
          "",
          "  ENTER on an empty cell    the next month",
          "  Up, Down                  the month above or below",
          "  TAB, Shift-TAB            the same month a year later or earlier",
          "  PgDn, PgUp                the next or previous eight years",
          "  Home                      the first month of the page",
          "  Ins                       copy this amount into every later month",
          "  End                       finish",
          "",
          "  ---- marks months before the next payment or after the term.",
      };
    case HelpTopic::Menu:
      return {
          "Menu",
          "",
          "  Type the number of an option and press ENTER; Backspace corrects.",
          "  Reports that can be printed first ask: S for the screen, P for the",
          "  printer.",
          "",
          "  10 enters the loan again, starting from the values held now.",
          "  100 ejects the printer's page; 99 ends prepay.",
      };
    case HelpTopic::ReportPause:
      return {
          "Report on the screen",
          "",
          "  The report waits so that you can read the page.",
          "  Any key goes on with the report.",
          "  Esc ends the report and returns to the menu.",
      };
    case HelpTopic::Graph:
      return {
          "Graph",
          "",
          "  The graph compares the monthly plan with the optional plan; the",
          "  marker shows the month the optional plan pays the loan off.",
          "  Any key returns to the menu.",
      };
    // Leaves the switch for the empty list below, which gives a screen with the hint and an empty
    // title bar.
    case HelpTopic::None:
      break;
  }
  return {};
}

}  // namespace

Screen HelpScreen(HelpTopic topic) {
  Screen screen;
  // Each line of text takes one row from here on, so a topic must be short enough to end above the
  // hint's row.
  int row = 2;
  for (std::string_view line : LinesOf(topic)) {
    // Columns count from 1 and the text starts in column 3, so character i lands in column i + 3.
    // On a screen of 80 columns the last one drawn is i = 77; the rest of a longer line is cut.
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
  // Puts the cursor just after the hint: its 24 characters fill columns 3 to 26, so the cursor
  // stands in 27.
  screen.SetCursor(kScreenRows - 1, 3 + static_cast<int>(kHint.size()));
  return screen;
}

}  // namespace prepay
