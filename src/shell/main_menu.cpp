#include "shell/driver.h"
#include "shell/report_destination.h"

namespace prepay {
namespace {

constexpr const char* kMenuLines[] = {
    "",
    "-----------  Monthly and Optional Payment Comparison Options  -----------",
    "",
    "",
    "               1. Display Cover Sheet",
    "               2. Explain Optional Payments",
    "               3. Graph Home Equity Increases",
    "               4. Annual Table of Loan Balances",
    "               5. Annual Table of Equity Increases",
    "               6. Graph Interest Payments",
    "               7. Monthly & Optional Details",
    "               8. Summary",
    "               9. Amortization Schedules",
    "",
    "              10. Enter New Data",
    "",
    "              99. Exit",
    "",
    "             100. Send Form Feed to PRINTER",
    "",
};

void SendFormFeedToPrinter(Run& run) {
  PrinterDevice& printer = run.platform.Printer();
  const bool wasOpen = printer.isOpen();
  printer.FormFeed();
  if (!wasOpen) printer.Close();
  ShowPrinterProblem(run.console, printer);
}

void Dispatch(Run& run, int16_t choice) {
  switch (choice) {
    case 99:
      run.driver.menuRunning = 0;
      break;
    case 100:
      SendFormFeedToPrinter(run);
      break;
    default:
      break;
  }
}

}  // namespace

void MainMenu(Run& run) {
  TextConsole& console = run.console;
  console.LeaveGraphicsMode();
  console.ClearScreen();
  for (const char* line : kMenuLines) console.PrintText(line, true);
  run.driver.menuChoice = console.PromptInteger("     Enter Option Number:");
  Dispatch(run, run.driver.menuChoice);
}

}  // namespace prepay
