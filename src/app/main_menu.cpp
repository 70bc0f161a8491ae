/*
 * Draws the menu, reads a number and runs the matching screen or report on the shared Run.
 * MainMenu handles one choice per call, and the caller repeats it until Exit comes back. Reports
 * that can be printed go through run.channel: the destination is chosen before the report starts,
 * and the print job is ended after it. Choices that change the terms also save the client file
 * before the menu is shown again.
 */
#include "app/main_menu.h"

#include "app/client_keeping.h"
#include "app/insurance_recast_choice.h"
#include "app/strategy_choice.h"
#include "console/printer_status.h"
#include "console/report_destination.h"
#include "data_entry/enter_new_data.h"
#include "data_entry/message_line.h"
#include "graphs/home_equity_graph.h"
#include "graphs/interest_payments_graph.h"
#include "reports/amortization_schedule.h"
#include "reports/balances_table.h"
#include "reports/cover_sheet.h"
#include "reports/equity_table.h"
#include "reports/explanation_report.h"
#include "reports/month_by_month_report.h"
#include "reports/summary_report.h"

namespace prepay {
namespace {

// What F1 shows at the menu.
constexpr std::string_view kMenuHelp[] = {
    "Menu",
    "",
    "  Type the number of an option and press ENTER; Backspace corrects.",
    "  Reports that can be printed first ask: S for the screen, P for the",
    "  printer.",
    "",
    "  10 enters the loan again, starting from the values held now.",
    "  11 compares ways to pay off early and the extra that meets a goal.",
    "  12 sets mortgage insurance (when it ends by law) and a recast; choice 11",
    "  then shows both beside every way to pay off early.",
    "  100 ejects the printer's page; 99 ends prepay.",
};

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
    "              11. Compare Payment Strategies",
    "              99. Exit",
    "",
    "             100. Send Form Feed to PRINTER",
    "",
};

// A print job of its own.
void SendFormFeedToPrinter(Run& run) {
  // Goes to the printer directly, past run.channel, so no destination is asked.
  PrinterDevice& printer = run.platform.Printer();
  printer.FormFeed();
  printer.EndJob();
  AwaitPrinter(run.console, printer);
}

// One report: Esc at a pause on the screen leaves it for the menu; on the
// printer it is one print job.
template <typename Report>
void RunReport(Run& run, Report report) {
  // Only ReportLeft stops here: another exception passes through to the caller and skips the end
  // of the job below.
  try {
    report();
  } catch (const ReportLeft&) {
  }
  // Outside the try, so the job is ended whether the report finished or was left part way.
  run.channel.EndPrintJob();
}

// A printable report: the destination first, then the report.
template <typename Report>
void ToChosenDestination(Run& run, Report report) {
  ChooseReportDestination(run.channel);
  RunReport(run, [&] { report(run.channel, run.plan); });
}

void Summary(Run& run) {
  ChooseReportDestination(run.channel);
  const double investmentRate = AskInvestmentRate(run.console, run.plan.terms.investmentRate);
  // Leaving the report by Esc skips the assignment, so run.savings keeps its earlier figures,
  // while the new rate is stored below either way.
  RunReport(run, [&] { run.savings = SummaryReport(run.channel, run.plan, investmentRate); });
  run.plan.terms.investmentRate = investmentRate;
  KeepClient(run);
}

// The schedule's own questions come before the destination, and their answers are not stored in
// the run.
void Amortization(Run& run) {
  const AmortizationPlan plan = AskAmortizationPlan(run.console);
  ChooseReportDestination(run.channel);
  RunReport(run, [&] { AmortizationSchedule(run.channel, run.plan, plan); });
}

// A number without a case falls to the default and returns Continue, so a mistyped 13 just brings
// the menu back. Only 99 gives Exit.
MenuOutcome Dispatch(Run& run, int16_t choice) {
  switch (choice) {
    case 1:
      CoverSheet(run.console, run.plan);
      break;
    case 2:
      ToChosenDestination(run, ExplanationReport);
      break;
    case 3:
      HomeEquityGraph(run.console, run.plan, run.graphKeeper.get());
      break;
    case 4:
      ToChosenDestination(run, BalancesTable);
      break;
    case 5:
      ToChosenDestination(run, EquityTable);
      break;
    case 6:
      InterestPaymentsGraph(run.console, run.plan, run.graphKeeper.get());
      break;
    case 7:
      ToChosenDestination(run, MonthByMonthReport);
      break;
    case 8:
      Summary(run);
      break;
    case 9:
      Amortization(run);
      break;
    case 10:
      // EnterLoan does not save, so the save follows here; choices 8, 11 and 12 save within their
      // own functions.
      EnterLoan(run);
      KeepClient(run);
      break;
    case 11:
      ComparePaymentStrategies(run);
      break;
    case 12:
      MortgageInsuranceAndRecast(run);
      break;
    case 99:
      return MenuOutcome::Exit;
    case 100:
      SendFormFeedToPrinter(run);
      break;
    default:
      break;
  }
  return MenuOutcome::Continue;
}

}  // namespace

MenuOutcome MainMenu(Run& run) {
  TextConsole& console = run.console;
  // Lives until the chosen option has finished, because Dispatch runs inside the return statement.
  const TextConsole::HelpScope help(console, kMenuHelp);
  console.LeaveGraphicsMode();
  console.ClearScreen();
  for (const char* line : kMenuLines) console.PrintText(line, true);
  // A command that went on printing in the background may have failed since.
  ShowPrinterProblem(console, run.platform.Printer());
  if (!run.clientFileProblem.empty()) {
    // On the message line, below the prompt, until a save succeeds.
    const int promptRow = console.cursorRow();
    // Cut to 78 characters to stay on one line. The prompt's row was noted first because the
    // message is written elsewhere on the screen, and the cursor then goes back for the prompt.
    ShowMessage(console, run.clientFileProblem.substr(0, 78));
    console.MoveCursor(promptRow, 1);
  }
  return Dispatch(run, console.PromptInteger("     Enter Option Number:"));
}

void EnterLoan(Run& run) {
  // A copy, because the terms being edited lie inside run.plan, which the entry replaces with the
  // plan it computes.
  LoanTerms draft = run.plan.terms;
  EnterNewData(run.console, draft, run.plan);
}

}  // namespace prepay
