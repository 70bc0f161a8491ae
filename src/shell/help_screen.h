#pragma once

#include "platform/screen.h"

namespace prepay {

// Where the user is when F1 is pressed.
enum class HelpTopic { None, InputScreen, LumpSumGrid, Menu, ReportPause, Graph };

// The help page of a topic: a text screen of its own, so that showing it
// leaves the screen the user was on untouched.
Screen HelpScreen(HelpTopic topic);

}  // namespace prepay
