/*
 * Asks for the three goals of the strategy comparison on one screen and returns them as a new
 * StrategyGoals. AskStrategyGoals puts up the help and the introduction, then runs one helper per
 * goal, from the top row down, through a shared QuestionRows. Enter alone at a helper's first
 * question returns the saved value, and 0 returns std::nullopt. The saved goals are only read,
 * never changed.
 */
#include "data_entry/strategy_questions.h"

#include <string>
#include <string_view>

#include "compute/loan_rules.h"
#include "data_entry/prompted_field.h"
#include "data_entry/question_rows.h"
#include "model/loan_plan.h"
#include "model/numeric.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

constexpr std::string_view kGoalsHelp[] = {
    "Compare Payment Strategies",
    "",
    "  Type a value and press ENTER; Backspace corrects.",
    "  ENTER alone keeps the value shown; 0 clears it.",
    "",
    "  The 13th payment is one more level payment a year, in the month you",
    "  name (else the month of the next payment).",
    "  The payoff goal finds the least level extra that makes the mortgage",
    "  free by the month and year you name; the saving goal the least that",
    "  saves at least the interest you name.  A goal left empty is not shown.",
    "",
    "  Every two weeks: half the payment, rounded up to the cent, is paid every",
    "  14 days from the next payment's date. Each month is credited as extra the",
    "  whole dollars paid so far beyond the payments due so far and the extras",
    "  already credited: a month with too few half-payments is made up later,",
    "  never credited below 0, and the odd cents wait for a later month.",
};

constexpr std::string_view kIntro[] = {
    "                       Compare Payment Strategies",
    "",
    "   The comparison sets side by side the extra payments as entered, none at",
    "   all, 1/12 of the payment every month, a 13th payment once a year, half",
    "   the payment every two weeks, and the least level extra that meets each",
    "   of your goals.  Lump sums stay as entered.",
    "   ENTER keeps the value shown; 0 clears it.",
    "   Mortgage insurance and a recast are set with choice 12 of the menu.",
};

// The introduction's eight lines come first on the cleared screen, so a longer one would run into
// this row.
constexpr int kThirteenthRow = 9;
constexpr int kPayoffMonthRow = 11;
constexpr int kPayoffYearRow = 12;
constexpr int kSavingRow = 14;

std::optional<int16_t> AskThirteenth(QuestionRows& ask, std::optional<int16_t> saved,
                                     int16_t nextPaymentMonth) {
  // Shows the month in effect: with none saved and the next payment due in month 3, the prompt
  // names month 3.
  const std::string now = MonthName(saved.value_or(nextPaymentMonth));
  const std::optional<double> month =
      ask.AskMonth(kThirteenthRow, "   Month of the 13th payment, 1 to 12 (now " + now + ")",
                   "Enter a month from 1 to 12, or 0 for the next payment's month");
  // Returns the saved value, not the month shown, so a month never chosen stays unset and keeps
  // following the next payment.
  if (!month)
    return saved;
  if (*month == 0)
    return std::nullopt;
  return StoreInt16(*month);
}

// The month decides whether the year is asked at all: Enter or 0 there ends the questions, so
// changing only the year means typing the month again.
std::optional<CalendarMonth> AskPayoff(QuestionRows& ask, std::optional<CalendarMonth> saved) {
  using Checking = Checked<std::optional<CalendarMonth>>;
  const std::string now = saved ? MonthAndYear(*saved) : "none";
  const std::optional<double> month =
      ask.AskMonth(kPayoffMonthRow, "   Mortgage-free by: month, 1 to 12 (now " + now + ")",
                   "Enter a month from 1 to 12, or 0 for no payoff goal");
  if (!month)
    return saved;
  if (*month == 0)
    return std::nullopt;
  const std::string year = saved ? std::to_string(saved->Year) : "none";
  return ask.Ask(
      kPayoffYearRow, "                     year (now " + year + ")",
      [&](std::optional<double> typed) {
        // With no saved year to fall back on, Enter here gives up the goal although a month was
        // typed.
        if (!typed && !saved)
          return Checking::Kept(std::nullopt);
        // Tested before AcceptedTargetPayoff, so that 0 clears the goal and is not judged as a
        // year.
        if (typed && *typed == 0)
          return Checking::Taken(std::nullopt);
        // Enter without a saved goal has already returned, so saved holds a value when read here.
        // With June 2035 saved, month 9 and then Enter give September 2035.
        const double typedYear = typed ? *typed : saved->Year;
        if (const auto target = AcceptedTargetPayoff(*month, typedYear))
          return typed ? Checking::Taken(target) : Checking::Kept(target);
        return Checking::Refused("Enter a year from " + std::to_string(kFirstPaymentYear) + " to " +
                                 std::to_string(kLastPaymentYear) + ", or 0 for no payoff goal");
      });
}

std::optional<double> AskSaving(QuestionRows& ask, std::optional<double> saved) {
  const std::string now = saved ? Picture("$$##,###,###", *saved) : "none";
  return ask.AskAmount(
      kSavingRow,
      "   Interest to save, in dollars (now " + now.substr(now.find_first_not_of(' ')) + ")", saved,
      TargetSavingAccepted, "Enter an amount above 0 and up to 99999999, or 0 for no saving goal");
}

}  // namespace

StrategyGoals AskStrategyGoals(TextConsole& console, const StrategyGoals& saved,
                               int16_t nextPaymentMonth) {
  // A named object, so the help lasts until the function returns and covers all three questions.
  const TextConsole::HelpScope help(console, kGoalsHelp);
  console.ClearScreen();
  for (std::string_view line : kIntro) console.PrintText(line, true);
  QuestionRows ask(console);
  StrategyGoals goals;
  goals.thirteenthMonth = AskThirteenth(ask, saved.thirteenthMonth, nextPaymentMonth);
  goals.targetPayoff = AskPayoff(ask, saved.targetPayoff);
  goals.targetSaving = AskSaving(ask, saved.targetSaving);
  ask.Accepted();
  return goals;
}

}  // namespace prepay
