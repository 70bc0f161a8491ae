#pragma once

#include <string>

#include "shell/text_console.h"

namespace prepay {

// Hands the finished graph to the platform (which may keep it as a picture).
// When it could not be kept, the reason is written on row 25 of the graph.
void KeepShownGraph(TextConsole& console, const std::string& name);

}  // namespace prepay
