#include "machine/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include "support/terminal_input.h"

namespace prepay {
namespace {

TerminalInput Char(uint8_t code) {
  return {TerminalInput::Kind::Key, KeyEvent::Char(code)};
}
TerminalInput Ext(uint8_t scan) {
  return {TerminalInput::Kind::Key, KeyEvent::Extended(scan)};
}
constexpr TerminalInput kIgnored{TerminalInput::Kind::Ignored, {}};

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
    EXPECT_EQ(TranslateTerminalInput(true, static_cast<uint32_t>(c.code)), c.expected) << c.code;
  }
}

// Whenever the terminal's answer to the graphics queries arrives, it is read
// as the answer and not as keys; keys around it stay keys.
TEST(TerminalKeys, AnswersToTheGraphicsQueriesAreNoKeys) {
  const std::string kitty = "\033_Gi=31;OK\033\\";
  const struct {
    std::string input;
    std::string keys;
    GraphicsProtocol protocol;
    bool complete;
  } cases[] = {
      {"\033[?62;4;22c", "", GraphicsProtocol::Sixel, true},
      {kitty + "\033[?62;22c", "", GraphicsProtocol::Kitty, true},
      {"\033_Gi=31;ENOTSUPPORTED:no\033\\\033[?1;2c", "", GraphicsProtocol::Braille, true},
      // Typed keys before, between and after the answers.
      {"12" + kitty + "3\033[?62;4c\r", "123\r", GraphicsProtocol::Kitty, true},
      {"Jane\033[?1;2cDoe", "JaneDoe", GraphicsProtocol::Braille, true},
      // Twice, as when a late answer follows another.
      {"\033[?62;4c\033[?62;4cx", "x", GraphicsProtocol::Sixel, true},
      // Not yet all of it: what came is held as the answer.
      {"\033[?62;4", "", GraphicsProtocol::Braille, false},
      {kitty, "", GraphicsProtocol::Kitty, false},
      // Input no answer can hold is keys: Enter ends a broken answer.
      {"\033[?62\r9", "\r9", GraphicsProtocol::Braille, false},
      {"\033_Gi=31\r9", "\r9", GraphicsProtocol::Braille, false},
      // A lone Escape and ordinary keys pass.
      {"\033x[?", "\033x[?", GraphicsProtocol::Braille, false},
  };
  for (const auto& c : cases) {
    GraphicsAnswerFilter answers;
    std::string keys;
    for (const TerminalInput& input : testing::ReadAsTerminalInput(answers, c.input)) {
      if (input.kind == TerminalInput::Kind::Key)
        keys += static_cast<char>(input.key.code);
    }
    EXPECT_EQ(keys, c.keys) << c.input.substr(1);
    EXPECT_EQ(answers.answers().protocol, c.protocol) << c.input.substr(1);
    EXPECT_EQ(answers.answers().complete, c.complete) << c.input.substr(1);
  }
  // Input that runs on far past any answer's length is keys again.
  GraphicsAnswerFilter answers;
  const std::vector<TerminalInput> inputs =
      testing::ReadAsTerminalInput(answers, "\033[?" + std::string(600, '1'));
  EXPECT_EQ(inputs.back(), Char('1'));
}

}  // namespace
}  // namespace prepay
