#pragma once

#include <string_view>
#include <vector>

#include "machine/platform/headless_platform.h"
#include "machine/terminal/terminal_keys.h"

namespace prepay::testing {

// Bytes from a terminal read as the terminal platform reads them from ncurses:
// the start of an answer to the graphics queries as its key code, every other
// byte a character.
inline std::vector<TerminalInput> ReadAsTerminalInput(GraphicsAnswerFilter& answers,
                                                      std::string_view bytes) {
  std::vector<TerminalInput> inputs;
  while (!bytes.empty()) {
    TerminalInput input;
    if (bytes.starts_with("\033[?") || bytes.starts_with("\033_G")) {
      input = ReadTerminalInput(
          answers, true,
          GraphicsAnswerKeyCode(bytes[1] == '[' ? GraphicsAnswerFilter::Start::DeviceAttributes
                                                : GraphicsAnswerFilter::Start::Kitty));
      bytes.remove_prefix(3);
    } else {
      input = ReadTerminalInput(answers, false, static_cast<unsigned char>(bytes.front()));
      bytes.remove_prefix(1);
    }
    inputs.push_back(input);
  }
  return inputs;
}

// Types `bytes` into the headless machine as a terminal would send them.
inline void TypeThroughTerminal(HeadlessPlatform& machine, std::string_view bytes) {
  GraphicsAnswerFilter answers;
  for (const TerminalInput& input : ReadAsTerminalInput(answers, bytes)) {
    if (input.kind == TerminalInput::Kind::Key)
      machine.Press(input.key);
  }
}

}  // namespace prepay::testing
