/*
 * Asks whether reports go to the screen or the printer and switches the report channel only when
 * the answer differs from run.reportDestination.
 */
#include "shell/report_destination.h"

namespace prepay {
namespace {

std::string AskDestination(TextConsole& console) {
  for (;;) {
    console.ClearScreen();
    console.PrintText("        PRINTing Options", true);
    console.LineBreak();
    console.PrintText("        S) Display on SCREEN", true);
    console.LineBreak();
    console.PrintText("        P) Send to PRINTER", true);
    console.LineBreak();
    std::string answer = console.PromptText("Enter S or P:");
    if (answer == "s")
      answer = "S";
    if (answer == "p")
      answer = "P";
    // Anything else, an empty answer included, clears the screen and asks again.
    if (answer == "S" || answer == "P")
      return answer;
  }
}

}  // namespace

void ChooseReportDestination(Run& run) {
  const int16_t wanted = AskDestination(run.console) == "S" ? 0 : 1;
  if (run.reportDestination == wanted)
    return;
  // At -1 no channel is open yet; going from 0 to 1 closes the screen first.
  if (run.reportDestination != -1)
    run.channel.Close();
  run.reportDestination = wanted;
  run.channel.Open(wanted == 0 ? ReportChannel::Device::Screen : ReportChannel::Device::Printer);
}

}  // namespace prepay
