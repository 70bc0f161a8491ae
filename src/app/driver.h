#pragma once

#include "app/run.h"

namespace prepay {

// The whole program: start-up values, title screen, first data entry, then the
// main menu until 99. Returns the exit status: 1 when the client file could
// still not be saved at the end, else 0. A session ended from outside
// (keys ran out, interrupt) unwinds as SessionEnded; the caller closes the run.
int RunProgram(Run& run);

// One client from the title to 99 at the menu, the client file kept; the
// report channel and the printer stay open. 1 when the client file could not
// be saved at the end, else 0.
int RunClientSession(Run& run);

// Closes the open report channel so that pending printer output is written.
void EndRun(Run& run);

}  // namespace prepay
