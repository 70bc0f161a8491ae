#include "console/report_destination.h"

#include <string_view>

namespace prepay {
namespace {

// What F1 shows at the question "Enter S or P".
constexpr std::string_view kDestinationHelp[] = {
    "Screen or printer",
    "",
    "  Type S and press ENTER to show the report on the screen, page by page:",
    "  a key goes on at each pause, and Esc goes back to the menu.",
    "",
    "  Type P and press ENTER to send it to the printer instead, without",
    "  pauses; a printer that cannot take it is told on row 24.",
    "",
    "  Lower-case s and p are taken too; any other answer asks again.",
    "  Menu choice 100 ejects the printer's page.",
};

ReportChannel::Device AskDestination(TextConsole& console) {
  const TextConsole::HelpScope help(console, kDestinationHelp);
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
