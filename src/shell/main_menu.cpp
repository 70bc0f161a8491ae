/*
 * Shows the numbered menu, reads one option and carries it out, once per call. MainMenu draws the
 * text and keeps the answer in run.driver, then Dispatch maps the number to a screen, a report,
 * data entry or a form feed. Options 2, 4, 5, 7 and 8 go through ToChosenDestination, so the user
 * picks screen or printer before the report starts. Option 99 only clears a flag in run.driver,
 * and the call then returns as usual.
 */
#include "entry/enter_new_data.h"
#include "graphs/home_equity_graph.h"
#include "graphs/interest_payments_graph.h"
#include "reports/amortization_schedule.h"
#include "reports/balances_table.h"
#include "reports/cover_sheet.h"
#include "reports/equity_table.h"
#include "reports/explanation_report.h"
#include "reports/month_by_month_report.h"
#include "reports/summary_report.h"
#include "shell/driver.h"
#include "shell/report_destination.h"

namespace prepay {
namespace {

// The numbers here are plain text, so a new or changed option needs its matching case in Dispatch
// too.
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
  // The report channel is built on the platform's printer as well, so the device is closed below
  // only if it was closed on entry.
  const bool wasOpen = printer.isOpen();
  printer.FormFeed();
  if (!wasOpen)
    printer.Close();
  ShowPrinterProblem(run.console, printer);
}

// A printable report: the destination first, then the report.
void ToChosenDestination(Run& run, void (*report)(Run&)) {
  ChooseReportDestination(run);
  report(run);
}

void Dispatch(Run& run, int16_t choice) {
  switch (choice) {
    case 1:
      CoverSheet(run);
      break;
    case 2:
      ToChosenDestination(run, ExplanationReport);
      break;
    case 3:
      HomeEquityGraph(run);
      break;
    case 4:
      ToChosenDestination(run, BalancesTable);
      break;
    case 5:
      ToChosenDestination(run, EquityTable);
      break;
    case 6:
      InterestPaymentsGraph(run);
      break;
    case 7:
      ToChosenDestination(run, MonthByMonthReport);
      break;
    case 8:
      ToChosenDestination(run, SummaryReport);
      break;
    case 9:
      ChooseAmortizationPlan(run);
      break;
    case 10:
      EnterNewData(run);
      break;
    case 99:
      run.driver.menuRunning = 0;
      break;
    case 100:
      SendFormFeedToPrinter(run);
      break;
    // A number without a case, such as 42, runs nothing.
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
