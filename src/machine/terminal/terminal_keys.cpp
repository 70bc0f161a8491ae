#include "machine/terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include "machine/screen/cp437.h"

namespace prepay {
namespace {

TerminalInput Key(KeyEvent key) {
  return {TerminalInput::Kind::Key, key};
}
TerminalInput Extended(uint8_t scanCode) {
  return Key(KeyEvent::Extended(scanCode));
}
constexpr TerminalInput kIgnored{};

constexpr uint32_t kCtrlC = 3;
constexpr uint32_t kCtrlL = 12;
constexpr uint32_t kCtrlZ = 26;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint32_t kDelete = 127;
// Beyond every code ncurses gives a key of its own.
constexpr int kDeviceAttributesAnswer = KEY_MAX + 1;
constexpr int kKittyAnswer = KEY_MAX + 2;

TerminalInput TranslateCharacter(uint32_t ch) {
  switch (ch) {
    case kCtrlC:
      return {TerminalInput::Kind::Interrupt, {}};
    case kCtrlZ:
      return {TerminalInput::Kind::Suspend, {}};
    case kCtrlL:
      return {TerminalInput::Kind::Repaint, {}};
    case kBackspace:
    case kDelete:
      return Key(KeyEvent::Char(kBackspace));
    case '\r':
    case '\n':
      return Key(KeyEvent::Char(kEnter));
    case kTab:
    case kEscape:
      return Key(KeyEvent::Char(static_cast<uint8_t>(ch)));
    default:
      break;
  }
  if (ch >= 32 && ch <= 126)
    return Key(KeyEvent::Char(static_cast<uint8_t>(ch)));
  // Letters beyond ASCII (a name's é or ñ) arrive as the code the screen
  // shows; one the code page lacks arrives as the replacement, so that the
  // user sees something was typed. The C1 control codes stay ignored.
  if (ch >= 0xA0 && ch <= 0x10FFFF)
    return Key(KeyEvent::Char(UnicodeToCp437(ch).value_or(kCp437Replacement)));
  return kIgnored;
}

TerminalInput TranslateKeyCode(uint32_t code) {
  const int key = static_cast<int>(code);
  if (key >= KEY_F(1) && key <= KEY_F(10)) {
    return Extended(static_cast<uint8_t>(scan::F1 + (key - KEY_F(1))));
  }
  switch (key) {
    case KEY_RESIZE:
      return {TerminalInput::Kind::Resize, {}};
    case KEY_BACKSPACE:
      return Key(KeyEvent::Char(kBackspace));
    case KEY_ENTER:
      return Key(KeyEvent::Char(kEnter));
    case KEY_BTAB:
      return Extended(scan::ShiftTab);
    // The keypad's corner keys and the editing block's Find/Select stand for
    // Home, PgUp, End and PgDn on terminals that send those.
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return Extended(scan::Home);
    case KEY_PPAGE:
    case KEY_A3:
      return Extended(scan::PageUp);
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return Extended(scan::End);
    case KEY_NPAGE:
    case KEY_C3:
      return Extended(scan::PageDown);
    case KEY_UP:
      return Extended(scan::Up);
    case KEY_DOWN:
      return Extended(scan::Down);
    case KEY_LEFT:
      return Extended(scan::Left);
    case KEY_RIGHT:
      return Extended(scan::Right);
    case KEY_IC:
      return Extended(scan::Insert);
    case KEY_DC:
      return Extended(scan::Delete);
    case KEY_F(11):
      return Extended(scan::F11);
    case KEY_F(12):
      return Extended(scan::F12);
    default:
      return kIgnored;
  }
}

}  // namespace

void DefineCommonKeySequences() {
  // Sequences that terminals send whatever their terminfo entry says: the
  // cursor keys in both of their modes and the usual editing and function keys.
  const struct {
    const char* sequence;
    int code;
  } sequences[] = {
      {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},    {"\033[H", KEY_HOME},
      {"\033[F", KEY_END},     {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
      {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},
      {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},
      {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},  {"\033[Z", KEY_BTAB},
      {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
      {"\033OS", KEY_F(4)},    {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
  };
  // The terminal's own definitions come first.
  for (const auto& s : sequences) {
    if (key_defined(s.sequence) == 0)
      define_key(s.sequence, s.code);
  }
  // ncurses then waits for the rest of an answer's start as for any key's.
  define_key("\033[?", kDeviceAttributesAnswer);
  define_key("\033_G", kKittyAnswer);
}

uint32_t GraphicsAnswerKeyCode(GraphicsAnswerFilter::Start start) {
  return start == GraphicsAnswerFilter::Start::Kitty ? kKittyAnswer : kDeviceAttributesAnswer;
}

TerminalInput ReadTerminalInput(GraphicsAnswerFilter& answers, bool isKeyCode, uint32_t value) {
  if (!isKeyCode)
    return answers.Take(value) ? kIgnored : TranslateCharacter(value);
  // A key code never ends an answer: a resize may come between its bytes.
  if (value == kDeviceAttributesAnswer || value == kKittyAnswer) {
    answers.Begin(value == kKittyAnswer ? GraphicsAnswerFilter::Start::Kitty
                                        : GraphicsAnswerFilter::Start::DeviceAttributes);
    return kIgnored;
  }
  return TranslateKeyCode(value);
}

TerminalInput TranslateTerminalInput(bool isKeyCode, uint32_t value) {
  return isKeyCode ? TranslateKeyCode(value) : TranslateCharacter(value);
}

}  // namespace prepay
