#pragma once

#include <span>
#include <string_view>

#include "machine/screen/screen.h"

namespace prepay {

// The help page a screen supplies for F1: its lines, the first one the title.
// No lines: the screen has no help, and F1 goes to it like any other key.
using HelpPage = std::span<const std::string_view>;

// A help page drawn on a text screen of its own, so that showing it leaves the
// screen the user was on untouched.
Screen HelpScreen(HelpPage page);

}  // namespace prepay
