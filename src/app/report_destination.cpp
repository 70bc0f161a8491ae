/*
 * Asks whether a report goes to the screen or the printer and selects that device on the channel
 * before the report is written to it.
 */
#include "app/report_destination.h"

namespace prepay {
namespace {

ReportChannel::Device AskDestination(TextConsole& console) {
  // An answer other than S or P in either case, an empty one included, clears the screen and asks
  // again.
  for (;;) {
    console.ClearScreen();
    console.PrintText("        PRINTing Options", true);
    console.LineBreak();
    console.PrintText("        S) Display on SCREEN", true);
    console.LineBreak();
    console.PrintText("        P) Send to PRINTER", true);
    console.LineBreak();
    const std::string answer = console.PromptText("Enter S or P:");
    if (answer == "S" || answer == "s")
      return ReportChannel::Device::Screen;
    if (answer == "P" || answer == "p")
      return ReportChannel::Device::Printer;
  }
}

}  // namespace

void ChooseReportDestination(ReportChannel& channel) {
  channel.Select(AskDestination(channel.console()));
}

}  // namespace prepay
