#pragma once

#include "app/run.h"

namespace prepay {

enum class MenuOutcome { Continue, Exit };

// Shows the main menu, reads an option number and carries it out. Exit after 99.
MenuOutcome MainMenu(Run& run);

// The mortgage input sequence on a draft of the run's terms; the plan it
// gives, which holds them, becomes the run's.
void EnterLoan(Run& run);

}  // namespace prepay
