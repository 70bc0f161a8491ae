#pragma once

#include "app/run.h"

namespace prepay {

enum class MenuOutcome { Continue, Exit };

// Shows the main menu, reads an option number and carries it out. Exit after 99.
MenuOutcome MainMenu(Run& run);

}  // namespace prepay
