#include "app/driver.h"

#include "app/client_keeping.h"
#include "app/main_menu.h"
#include "app/title_screen.h"
#include "console/printer_status.h"

namespace prepay {

int RunClientSession(Run& run) {
  // The start-up values (term 360, all else empty) or a client's are in place.
  TitleScreen(run.console);
  run.console.SetColors(7, 0);
  run.console.EnterGraphicsMode();
  EnterLoan(run);
  KeepClient(run);
  while (MainMenu(run) == MenuOutcome::Continue) {
  }
  KeepClientBeforeExit(run);
  // Entries the client file could not keep: a script or wrapper must notice.
  return run.clientFileProblem.empty() ? 0 : 1;
}

int RunProgram(Run& run) {
  const int status = RunClientSession(run);
  FinishPrinting(run.console, run.platform.Printer());
  EndRun(run);
  return status;
}

void EndRun(Run& run) {
  run.channel.Close();
  run.platform.Printer().Close();
}

}  // namespace prepay
