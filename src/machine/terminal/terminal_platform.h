#pragma once

#include <memory>
#include <string>

#include "machine/base/result.h"
#include "machine/pictures/graphics_detection.h"
#include "machine/platform/platform.h"

namespace prepay {

// Whether standard input and standard output are both terminals; the terminal
// platform needs them to be.
bool StandardStreamsAreTerminals();

// The real machine: an ncursesw terminal, the system clock and the printer
// device named by the user. Making it takes over the terminal (the error says
// why when it cannot); its destruction restores the terminal exactly as it
// was. Ctrl-C, SIGINT, SIGTERM and SIGHUP end the session through
// SessionEnded (status 130, 143, 129) thrown from PollKey or Idle; a terminal
// that has gone away or cannot be read (EIO) ends it as a hang-up, 129.
// SIGQUIT ends it too (131); the caller then ends as SIGQUIT does. Ctrl-Z and SIGTSTP suspend the
// program with the terminal restored, repainting it when continued; Ctrl-L
// repaints the whole screen.
// Graphs are shown as an image when `graphics` chooses (or detects) kitty or Sixel, else
// as braille cells.
Result<std::unique_ptr<Platform>> MakeTerminalPlatform(
    std::unique_ptr<PrinterDevice> printer, GraphicsChoice graphics = GraphicsChoice::Auto);

}  // namespace prepay
