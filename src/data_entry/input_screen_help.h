#pragma once

#include "console/help_screen.h"

namespace prepay {

// What F1 shows on the mortgage input screen: how to type, and every limit a
// value has, taken from the loan rules' constants and said as the refusals say them.
HelpPage InputScreenHelp();

}  // namespace prepay
