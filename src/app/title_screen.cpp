#include "app/title_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace prepay {
namespace {

constexpr double kBlinkSeconds = 3.0;
constexpr double kSecondsPerDay = 86400.0;

std::string SideRow(std::string_view text = {}, int leadingBlanks = 0) {
  std::string inside(static_cast<std::size_t>(leadingBlanks), ' ');
  inside += text;
  inside.resize(74, ' ');
  return "  \xBA" + inside + "\xBA";
}

std::string EdgeRow(char left, char right) {
  return "  " + (left + std::string(74, '\xCD')) + right;
}

void DrawTitleBanner(TextConsole& console) {
  console.LineBreak();
  console.LineBreak();
  console.PrintText(EdgeRow('\xC9', '\xBB'), true);
  for (int row = 4; row <= 21; ++row) {
    switch (row) {
      case 8:
        console.PrintText(SideRow("Optional Payment Plan Calculation", 20), true);
        break;
      case 15:
        console.PrintText(SideRow("Prepayment plans for home mortgages", 23), true);
        break;
      case 21:
        console.PrintText(SideRow("(Press ENTER to begin)", 25), true);
        break;
      default:
        console.PrintText(SideRow(), true);
    }
  }
  console.PrintText(EdgeRow('\xC8', '\xBC'), true);
}

// Seconds since `start` on a clock that returns to 0 at midnight.
double SecondsSince(double start, double now) {
  return now >= start ? now - start : now + kSecondsPerDay - start;
}

// How far the clock moves in one step where it reads `now`: a single-precision
// count of seconds steps by 8 ms in the evening. A wait shorter than a step
// would wake to the same reading.
double ClockStep(float now) {
  return std::nextafter(now, std::numeric_limits<float>::infinity()) - now;
}

}  // namespace

void TitleScreen(TextConsole& console) {
  int foreground = 7;
  int background = 0;
  for (;;) {
    console.ClearScreen();
    DrawTitleBanner(console);
    const double start = console.ReadClock();
    for (float now; SecondsSince(start, now = console.ReadClock()) <= kBlinkSeconds;)
      console.IdleFor(std::max(kBlinkSeconds - SecondsSince(start, now), ClockStep(now)));
    std::swap(foreground, background);
    console.SetColors(foreground, background);
    if (console.PollKey())
      return;
  }
}

}  // namespace prepay
