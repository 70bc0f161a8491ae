/*
 * Asks for goals and an investment rate, reports the strategies side by side, and lets one of them
 * become the run's plan. Goals and rate go straight into the run's terms, while a taken row is
 * worked out on a draft and replaces the whole plan once computed. The client file is saved at the
 * end, whether or not a row was taken.
 */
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
#include "data_entry/prompted_field.h"
#include "data_entry/question_rows.h"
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
  using Checking = Checked<const StrategyRow*>;
  const TextConsole::HelpScope help(console, kTakeRowHelp);
  console.LineBreak();
  const int row = console.cursorRow();
  QuestionRows ask(console);
  // The result points into `rows`, so the caller must keep that vector alive and unchanged while
  // using it; null means no row.
  return AskUntilTaken(
      console, [&] { return ask.Typed(row, "   Take which row as the plan (Enter for none)"); },
      [&](const std::string& typed) {
        if (typed.find_first_not_of(' ') == std::string::npos)
          return Checking::Kept(nullptr);
        // Text that is not a number counts as 0 and so fails the range test.
        const double number = NumericTextCheck(typed) ? NumericTextValue(typed) : 0;
        // The range is tested before the cast, so the cast sees only numbers from 1 to the row
        // count. With 5 rows, 6 is out of range, and 2.5 is refused because it casts to 2.
        if (number < 1 || number > static_cast<double>(rows.size()) ||
            number != static_cast<int>(number))
          return Checking::Refused("Enter a row from 1 to " + std::to_string(rows.size()) +
                                   ", or Enter for none");
        // Rows are numbered from 1 for the user, so the answer 3 is rows[2].
        const StrategyRow& chosen = rows[static_cast<std::size_t>(number) - 1];
        if (!chosen.reachable)
          return Checking::Refused(
              "That goal is not reachable: choose another row, or Enter for none");
        return Checking::Kept(&chosen);
      });
}

}  // namespace

void ComparePaymentStrategies(Run& run) {
  TextConsole& console = run.console;
  // Refers into run.plan, so answers stored here are what the comparison and the save read.
  LoanTerms& terms = run.plan.terms;
  terms.strategyGoals = AskStrategyGoals(console, terms.strategyGoals, run.plan.nextPaymentMonth);
  const double investmentRate = AskInvestmentRate(console, terms.investmentRate);
  terms.investmentRate = investmentRate;
  ChooseReportDestination(run.channel);
  const std::vector<StrategyRow> rows =
      CompareStrategies(run.plan, terms.strategyGoals, investmentRate);
  // With no month given in the goals, the next payment's month is used.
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
  // A row is offered only after a comparison shown to its end on the screen, not after printing or
  // leaving by Esc.
  if (run.channel.onScreen() && !left) {
    if (const StrategyRow* taken = AskRowToTake(console, rows)) {
      LoanTerms draft = TermsWithStrategy(terms, *taken);
      // A row that was built builds again: its plan is the one shown.
      std::string recastDropped;
      if (Result<LoanPlan> plan = ComputeLoan(draft)) {
        // When the recast does not fit the new plan, its month is dropped from the draft and the
        // plan computed a second time; the text kept from this tells the user.
        if (!RecastFits(*plan)) {
          recastDropped = DropRecastMonth(draft);
          plan = ComputeLoan(draft);
        }
        run.plan = std::move(*plan);
      }
      ShowMessage(console, "   " + std::string(StrategyTitle(taken->strategy)) +
                               " is now the client's plan.  Press a key.");
      // The message covers the line that asked for the key, so it asks again.
      if (!recastDropped.empty())
        ShowMessage(console, recastDropped + " (press a key)");
      console.WaitForKey();
    }
  }
  KeepClient(run);
}

}  // namespace prepay
