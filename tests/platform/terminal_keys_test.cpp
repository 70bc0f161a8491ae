/*
 * Tests the translation of curses input into the program's key events. A flag tells whether a
 * number is a character or a curses key code, and the result is a key, a request such as interrupt
 * or resize, or nothing to act on.
 */
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

// Both macros take effect only if defined before curses.h is included. The second keeps curses
// from defining function-like macros with common names such as move and clear, which would clash
// with C++ code.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace prepay {
namespace {

TerminalInput Char(uint8_t code) {
  return {TerminalInput::Kind::Key, KeyEvent::Char(code)};
}
TerminalInput Ext(uint8_t scan) {
  return {TerminalInput::Kind::Key, KeyEvent::Extended(scan)};
}
constexpr TerminalInput kIgnored{TerminalInput::Kind::Ignored, {}};

// Characters arrive as Unicode and leave as CP437: é (0xE9) becomes 0x82, and ł (0x142), which
// CP437 lacks, becomes a question mark. Both Delete (127) and 8 give 8, and both line end
// characters give 13.
TEST(TerminalKeys, CharactersAsTheProgramKnowsThem) {
  const struct {
    uint32_t ch;
    TerminalInput expected;
  } cases[] = {{'a', Char('a')},
               {' ', Char(' ')},
               {'~', Char('~')},
               {'9', Char('9')},
               {8, Char(8)},
               {127, Char(8)},
               {'\r', Char(13)},
               {'\n', Char(13)},
               {'\t', Char(9)},
               {27, Char(27)},
               {1, kIgnored},
               {25, kIgnored},
               {0xE9, Char(0x82)},
               {0xF1, Char(0xA4)},
               {0x142, Char('?')},
               {0x9B, kIgnored},
               {3, {TerminalInput::Kind::Interrupt, {}}},
               {26, {TerminalInput::Kind::Suspend, {}}},
               {12, {TerminalInput::Kind::Repaint, {}}}};
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateTerminalInput(false, c.ch), c.expected) << c.ch;
  }
}

// F1 to F10 have consecutive scan codes from 59, so F5 is 59 + 4 = 63, but F11 and F12 jump to 133
// and 134. The keypad corners give the same codes as Home, Page Up, End and Page Down.
TEST(TerminalKeys, KeyCodesBecomeCharactersOrScanCodes) {
  const struct {
    int code;
    TerminalInput expected;
  } cases[] = {{KEY_BACKSPACE, Char(8)}, {KEY_ENTER, Char(13)},
               {KEY_BTAB, Ext(15)},      {KEY_PPAGE, Ext(73)},
               {KEY_NPAGE, Ext(81)},     {KEY_HOME, Ext(71)},
               {KEY_END, Ext(79)},       {KEY_IC, Ext(82)},
               {KEY_DC, Ext(83)},        {KEY_UP, Ext(72)},
               {KEY_DOWN, Ext(80)},      {KEY_LEFT, Ext(75)},
               {KEY_RIGHT, Ext(77)},     {KEY_F(1), Ext(59)},
               {KEY_F(5), Ext(63)},      {KEY_F(10), Ext(68)},
               {KEY_F(11), Ext(133)},    {KEY_F(12), Ext(134)},
               {KEY_A1, Ext(71)},        {KEY_A3, Ext(73)},
               {KEY_C1, Ext(79)},        {KEY_C3, Ext(81)},
               {KEY_F(13), kIgnored},    {KEY_MOUSE, kIgnored},
               {KEY_B2, kIgnored},       {KEY_RESIZE, {TerminalInput::Kind::Resize, {}}}};
  for (const auto& c : cases) {
    // The flag is needed because the ranges overlap: KEY_DOWN is 258 in ncurses, which is also the
    // character U+0102.
    EXPECT_EQ(TranslateTerminalInput(true, static_cast<uint32_t>(c.code)), c.expected) << c.code;
  }
}

}  // namespace
}  // namespace prepay
