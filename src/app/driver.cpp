#include "app/driver.h"

#include "app/main_menu.h"
#include "app/title_screen.h"
#include "entry/enter_new_data.h"
#include "shell/printer_status.h"

namespace prepay {

int RunProgram(Run& run) {
  run.model.record.termMonths = 360;

  TitleScreen(run.console);
  run.console.SetColors(7, 0);
  run.console.EnterGraphicsMode();
  EnterNewData(run.console, run.model);
  while (MainMenu(run) == MenuOutcome::Continue) {
  }
  FinishPrinting(run.console, run.platform.Printer());
  EndRun(run);
  return 0;
}

void EndRun(Run& run) {
  run.channel.Close();
  run.platform.Printer().Close();
}

}  // namespace prepay
