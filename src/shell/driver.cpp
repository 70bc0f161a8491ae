/*
 * Runs one session: sets starting values, shows the title, takes the loan data before the first
 * menu, repeats the menu while menuRunning is 1, then closes the channel and the printer.
 */
#include "shell/driver.h"

#include "entry/enter_new_data.h"

namespace prepay {

int RunProgram(Run& run) {
  run.driver.titleForeground = 7;
  run.driver.titleBackground = 0;
  run.reportDestination = -1;
  run.model.record.termMonths = 360;

  TitleScreen(run);
  run.console.SetColors(7, 0);
  run.console.EnterGraphicsMode();
  EnterNewData(run);
  run.driver.menuRunning = 1;
  while (run.driver.menuRunning == 1) MainMenu(run);
  EndRun(run);
  return 0;
}

void EndRun(Run& run) {
  run.channel.Close();
  run.platform.Printer().Close();
}

}  // namespace prepay
