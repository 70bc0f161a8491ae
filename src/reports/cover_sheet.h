#pragma once

#include "shell/run.h"

namespace prepay {

// Menu choice 1: the title page addressed to the client, on the screen only.
// Waits for a key before the menu returns.
void CoverSheet(Run& run);

}  // namespace prepay
