#pragma once

#include <cstdint>

#include "machine/pictures/graphics_detection.h"
#include "machine/platform/platform.h"

namespace prepay {

// What one input read from ncurses means to the program.
struct TerminalInput {
  enum class Kind { Key, Ignored, Interrupt, Resize, Suspend, Repaint };
  Kind kind = Kind::Ignored;
  KeyEvent key;
  bool operator==(const TerminalInput&) const = default;
};

// Translates one result of wget_wch: a key code when ncurses said KEY_CODE_YES
// (`isKeyCode`), else a character. Whatever the terminal sends for Backspace
// is code 8 and for Enter code 13. Since the terminal is raw, the usual control
// keys arrive as bytes: Ctrl-C (3) interrupts, Ctrl-Z (26) suspends and Ctrl-L
// (12) repaints. Keys the program has no use for are ignored.
TerminalInput TranslateTerminalInput(bool isKeyCode, uint32_t value);

// As TranslateTerminalInput, except that input belonging to the terminal's
// answer to the graphics queries goes to `answers` and is Ignored here, so that
// an answer arriving at any time is never taken as keys.
TerminalInput ReadTerminalInput(GraphicsAnswerFilter& answers, bool isKeyCode, uint32_t value);

// The key codes DefineCommonKeySequences gives the starts of the answers.
uint32_t GraphicsAnswerKeyCode(GraphicsAnswerFilter::Start start);

// Teaches the current ncurses screen the escape sequences common terminals
// send for the keys above, where its terminfo entry lacks them, and the starts
// of the answers to the graphics queries as keys of their own.
void DefineCommonKeySequences();

}  // namespace prepay
