#pragma once

#include <cstdint>
#include <string>

namespace prepay {

// Flags telling which navigation key ended a field (all 0 after Enter).
struct NavigationKeys {
  int16_t endKey = 0;
  int16_t homeKey = 0;
  int16_t pageUpKey = 0;
  int16_t pageDownKey = 0;
  int16_t tabKey = 0;
  int16_t shiftTabKey = 0;
  int16_t upKey = 0;
  int16_t downKey = 0;
  int16_t insKey = 0;
};

// The values the field editor shares with the two data-entry screens.
struct EntryState {
  int16_t fieldRow = 0;
  int16_t fieldColumn = 0;
  std::string fieldText;
  int16_t cursorColumn = 0;
  NavigationKeys keys;
  int16_t isNumeric = 0;

  // Lump-sum grid.
  int16_t gridMonthOffset = 0;
  int16_t gridPageOffset = 0;
  int16_t gridFirstYear = 0;
  int16_t cellIndex = 0;
};

}  // namespace prepay
