#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace prepay {

// The real machine: an ncursesw terminal, the system clock and the printer
// device named by the user. Construction takes over the terminal; destruction
// (or a signal) restores it exactly as it was.
std::unique_ptr<Platform> MakeTerminalPlatform(std::unique_ptr<PrinterDevice> printer);

}  // namespace prepay
