/*
 * Asks for the home's value, the insurance premium and a recast on one screen, then reports below
 * the questions what the plan gives. AskInsuranceAndRecast works on a copy of the plan's insurance
 * and recast terms and returns it; the plan itself stays unchanged. ShowInsuranceAndRecast reads
 * its figures from the plan it is handed, so new answers show only if that plan already contains
 * them. It does not clear the screen and therefore has to follow the questions.
 */
#include "data_entry/insurance_recast_questions.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "compute/loan_rules.h"
#include "compute/mortgage_insurance.h"
#include "compute/recast.h"
#include "compute/strategy_comparison.h"
#include "data_entry/prompted_field.h"
#include "data_entry/question_rows.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

constexpr std::string_view kHelp[] = {
    "Mortgage Insurance and Recast",
    "",
    "  Type a value and press ENTER; ENTER alone keeps it, 0 clears it.",
    "",
    "  Private mortgage insurance ends as the Homeowners Protection Act of 1998",
    "  (12 USC 4901-4902) sets: on the owner's request once the balance reaches",
    "  80 % of the original value on the initial schedule or on the payments",
    "  actually made; by itself at 78 % on the initial schedule; at the latest",
    "  at the middle of the term.  The original value is the appraisal for a",
    "  refinance, else the lesser of the price and the appraisal.",
    "",
    "  A recast: after the payment of the month you name the lender solves the",
    "  level payment again for what is still owed over the rest of the term.",
    "  Choice 11 sets it beside keeping the payment.",
};

constexpr std::string_view kIntro[] = {
    "                      Mortgage Insurance and Recast",
    "",
    "   Mortgage insurance is shown when a premium and the home's price or",
    "   appraisal are given; a recast when its month is.  Choice 11 shows both",
    "   beside every way to pay off early.",
    "   ENTER keeps the value shown; 0 clears it.",
};

// Each question has a fixed row, because a refused answer is asked again in the same place. The
// rows stay below the six lines of kIntro and above row 24, where refusals appear.
constexpr int kPriceRow = 8;
constexpr int kAppraisalRow = 9;
constexpr int kRefinancedRow = 10;
constexpr int kPremiumRow = 11;
constexpr int kRequestRow = 12;
constexpr int kRecastMonthRow = 14;
constexpr int kRecastYearRow = 15;
constexpr int kFeeRow = 16;
constexpr int kResultRow = 18;

std::string Shown(std::optional<double> dollars) {
  if (!dollars)
    return "none";
  const std::string text = Picture("$$#,###,###.##", *dollars);
  // Leading blanks of the picture would leave a gap in the middle of a prompt or sentence.
  return text.substr(text.find_first_not_of(' '));
}

std::string YesNo(bool value) {
  return value ? "Y" : "N";
}

// Dollars above 0 and up to a limit, or none.
std::optional<double> AskDollars(QuestionRows& ask, int row, const std::string& question,
                                 std::optional<double> held, bool (*accepted)(double),
                                 double largest) {
  // Enter returns `held`, 0 returns no amount, and another number must pass `accepted`. `largest`
  // only words the refusal, so it has to match the limit that `accepted` tests; the cast keeps
  // decimals out of the message.
  return ask.AskAmount(row, "   " + question + " (now " + Shown(held) + ")", held, accepted,
                       "Enter an amount above 0 and up to " +
                           std::to_string(static_cast<long>(largest)) + ", or 0 for none");
}

bool AskYesNo(QuestionRows& ask, int row, const std::string& question, bool held) {
  return ask.AskYesNo(row, "   " + question + ", Y or N (now " + YesNo(held) + ")", held);
}

// The recast's month and year as typed: no month when Enter kept the value
// shown, and no year when the month was 0 or the year was kept.
struct RecastTyped {
  std::optional<double> month;
  std::optional<double> year;
};

// A year refused asks for the month again.
std::optional<CalendarMonth> AskRecastMonth(QuestionRows& ask, const LoanPlan& plan,
                                            std::optional<CalendarMonth> held) {
  using Checking = Checked<std::optional<CalendarMonth>>;
  // Both prompts are built once from the held month, so after a refusal they still offer that
  // month and not the refused one.
  const std::string now = held ? MonthAndYear(*held) : "none";
  const std::string year = held ? std::to_string(held->Year) : "none";
  const auto typed = [&] {
    RecastTyped recast{
        ask.AskMonth(kRecastMonthRow,
                     "   Recast after the payment of: month, 1 to 12 (now " + now + ")",
                     "Enter a month from 1 to 12, or 0 for no recast"),
        std::nullopt};
    // Enter or 0 for the month settles the answer without a year.
    if (recast.month && *recast.month != 0)
      recast.year =
          ask.AskNumber(kRecastYearRow, "                                year (now " + year + ")");
    return recast;
  };
  // Each answer has cleared row 24 as it was typed.
  const auto check = [&](const RecastTyped& recast) {
    // This test comes first because the ones below dereference the month.
    if (!recast.month)
      return Checking::Kept(held);
    if (*recast.month == 0 || (recast.year && *recast.year == 0))
      return Checking::Kept(std::nullopt);
    // Without a held recast there is no year to fall back on, and the next line would dereference
    // an empty `held`.
    if (!recast.year && !held)
      return Checking::Refused("Enter the year of the recast, or 0 for no recast");
    // Enter on the year keeps the held one: with June 2030 held, typing 9 and then Enter gives
    // September 2030.
    const double typedYear = recast.year ? *recast.year : held->Year;
    // The month has already passed AskMonth, so an empty result is refused as a wrong year.
    const std::optional<CalendarMonth> chosen = AcceptedTargetPayoff(*recast.month, typedYear);
    if (!chosen)
      return Checking::Refused("Enter a year from " + std::to_string(kFirstPaymentYear) + " to " +
                               std::to_string(kLastPaymentYear) + ", or 0 for no recast");
    // A valid calendar month can still be refused here, because it must also fit this plan.
    const RecastCheck check = CheckRecast(plan, *chosen);
    if (check == RecastCheck::Accepted)
      return Checking::Kept(chosen);
    return Checking::Refused(MonthAndYear(*chosen) + " " + std::string(RecastRefusal(check)) +
                             ": another, or 0 for no recast");
  };
  return AskUntilTaken(ask.console(), typed, check);
}

// Zero is an ordinary fee and goes through RecastFeeAccepted like other amounts; unlike AskDollars
// there is no "none" to return.
double AskFee(QuestionRows& ask, double held) {
  using Checking = Checked<double>;
  return ask.Ask(kFeeRow, "   Recast fee, in dollars (now " + Shown(held) + ")",
                 [&](std::optional<double> typed) {
                   if (!typed)
                     return Checking::Kept(held);
                   if (RecastFeeAccepted(*typed))
                     return Checking::Taken(*typed);
                   return Checking::Refused("Enter an amount from 0 to " +
                                            std::to_string(static_cast<long>(kLargestRecastFee)));
                 });
}

}  // namespace

InsuranceAndRecast AskInsuranceAndRecast(TextConsole& console, const LoanPlan& plan) {
  const TextConsole::HelpScope help(console, kHelp);
  console.ClearScreen();
  for (std::string_view line : kIntro) console.PrintText(line, true);
  QuestionRows ask(console);
  InsuranceAndRecast held{plan.terms.insurance, plan.terms.recast};
  // A reference into `held`, so each answer assigned through it is part of what is returned.
  MortgageInsurance& insurance = held.insurance;
  insurance.homePrice = AskDollars(ask, kPriceRow, "Home price, in dollars", insurance.homePrice,
                                   HomeValueAccepted, kLargestHomeValue);
  insurance.appraisedValue =
      AskDollars(ask, kAppraisalRow, "Appraised value, in dollars", insurance.appraisedValue,
                 HomeValueAccepted, kLargestHomeValue);
  insurance.refinanced = AskYesNo(ask, kRefinancedRow, "A refinance (the appraisal is the value)",
                                  insurance.refinanced);
  insurance.monthlyPremium =
      AskDollars(ask, kPremiumRow, "Insurance premium with each payment", insurance.monthlyPremium,
                 MonthlyPremiumAccepted, kLargestMonthlyPremium);
  insurance.request =
      AskYesNo(ask, kRequestRow, "Cancellation asked for as soon as allowed", insurance.request);
  // The month is checked against the plan as it was passed in, not against the insurance answers
  // just typed.
  held.recast.month = AskRecastMonth(ask, plan, held.recast.month);
  held.recast.fee = AskFee(ask, held.recast.fee);
  // A recast taken as the plan goes with its month.
  held.recast.taken = held.recast.taken && held.recast.month.has_value();
  // Enter keeps a value without touching row 24, so a refusal followed by Enter would otherwise
  // still stand there.
  ask.Accepted();
  return held;
}

void ShowInsuranceAndRecast(TextConsole& console, const LoanPlan& plan) {
  console.MoveCursor(kResultRow, 1);
  if (const std::optional<PlanInsurance>& insurance = plan.insurance) {
    const InsuranceEnd& end = insurance->optional;
    console.PrintText("   The insurance ends with payment " + std::to_string(end.endPayment) +
                          " (" + MonthAndYear(PaymentNumberMonth(plan.terms, end.endPayment)) +
                          "), " + std::to_string(end.premiumsLeft) + " premiums still to pay.",
                      true);
  } else {
    console.PrintText("   No mortgage insurance: it needs a premium and a price or appraisal.",
                      true);
  }
  // A plan without an investment rate is compared at a rate of 0.
  const std::vector<StrategyRow> rows = RecastRows(plan, plan.terms.investmentRate.value_or(0));
  if (!rows.empty() && rows.front().reachable) {
    // The recast figures are dereferenced without a test of their own, which relies on a reachable
    // row having them.
    const RecastFigures& recast = *rows.front().recast;
    // Compared in whole cents, so that a difference too small to show counts as none: a drop of
    // 0.004 rounds to 0 and reads "the same as now", while -12.50 gives -1250 and reads as 12.50
    // more, with the sign turned.
    const long long dropCents = std::llround(recast.paymentDrop * 100);
    const std::string compared = dropCents > 0   ? Shown(recast.paymentDrop) + " a month less"
                                 : dropCents < 0 ? Shown(-recast.paymentDrop) + " a month more"
                                                 : "the same as now";
    console.PrintText(
        "   The recast payment is " + Shown(recast.newPayment) + ", " + compared +
            (recast.feePaybackMonths
                 ? "; the fee is repaid in " + std::to_string(*recast.feePaybackMonths) + " months."
                 : "."),
        true);
  }
  console.PrintText("   Press a key.", false);
  console.WaitForKey();
}

}  // namespace prepay
