#include "app/strategy_choice.h"

#include <string>
#include <string_view>

#include "app/client_keeping.h"
#include "compute/loan_computation.h"
#include "compute/recast.h"
#include "compute/strategy_comparison.h"
#include "console/report_destination.h"
#include "data_entry/message_line.h"
#include "data_entry/numeric_text.h"
#include "data_entry/strategy_questions.h"
#include "reports/strategy_comparison.h"
#include "reports/summary_report.h"

namespace prepay {
namespace {

constexpr std::string_view kTakeRowHelp[] = {
    "Taking a strategy as the plan",
    "",
    "  Type the number of a row and press ENTER: its month table of extra",
    "  payments becomes the client's, as if entered, and is saved in the",
    "  client file.  Every report and graph then shows that plan.",
    "  ENTER alone keeps the plan as it is.",
    "",
    "  A goal that is not reachable cannot be taken.",
};

// The row the adviser names, if any; asked below the comparison until the
// answer is empty or a row that can be taken.
const StrategyRow* AskRowToTake(TextConsole& console, const std::vector<StrategyRow>& rows) {
  const TextConsole::HelpScope help(console, kTakeRowHelp);
  console.LineBreak();
  const int row = console.cursorRow();
  for (;;) {
    console.MoveCursor(row, 1);
    console.PrintSpaces(79);
    console.MoveCursor(row, 1);
    const std::string typed = console.PromptText("   Take which row as the plan (Enter for none)");
    if (typed.find_first_not_of(' ') == std::string::npos)
      return nullptr;
    const double number = NumericTextCheck(typed) ? NumericTextValue(typed) : 0;
    if (number >= 1 && number <= static_cast<double>(rows.size()) &&
        number == static_cast<int>(number)) {
      const StrategyRow& chosen = rows[static_cast<std::size_t>(number) - 1];
      if (chosen.reachable)
        return &chosen;
      ShowMessage(console, "That goal is not reachable: choose another row, or Enter for none");
    } else {
      ShowMessage(console,
                  "Enter a row from 1 to " + std::to_string(rows.size()) + ", or Enter for none");
    }
  }
}

}  // namespace

void ComparePaymentStrategies(Run& run) {
  TextConsole& console = run.console;
  LoanTerms& terms = run.terms;
  terms.strategyGoals = AskStrategyGoals(console, terms.strategyGoals, run.plan.nextPaymentMonth);
  const double investmentRate = AskInvestmentRate(console, terms.investmentRate);
  terms.investmentRate = investmentRate;
  ChooseReportDestination(run.channel);
  const std::vector<StrategyRow> rows =
      CompareStrategies(run.plan, terms.strategyGoals, investmentRate);
  const int16_t thirteenth =
      terms.strategyGoals.thirteenthMonth.value_or(run.plan.nextPaymentMonth);
  bool left = false;
  try {
    StrategyComparisonReport(run.channel, run.plan, rows, terms.strategyGoals, thirteenth,
                             investmentRate);
  } catch (const ReportLeft&) {
    left = true;
  }
  run.channel.EndPrintJob();
  if (run.channel.onScreen() && !left) {
    if (const StrategyRow* taken = AskRowToTake(console, rows)) {
      LoanTerms takenTerms = TermsWithStrategy(terms, *taken);
      // A row that was built builds again: its plan is the one shown.
      std::string recastDropped;
      if (Result<LoanPlan> plan = ComputeLoan(takenTerms)) {
        if (!RecastFits(*plan)) {
          recastDropped = DropRecastMonth(takenTerms);
          plan = ComputeLoan(takenTerms);
        }
        terms = std::move(takenTerms);
        run.plan = std::move(*plan);
      }
      ClearMessageLine(console);
      console.PrintText("   " + std::string(StrategyTitle(taken->strategy)) +
                            " is now the client's plan.  Press a key.",
                        false);
      if (!recastDropped.empty())
        ShowMessage(console, recastDropped);
      console.WaitForKey();
    }
  }
  KeepClient(run);
}

}  // namespace prepay
