/*
 * Turns computed strategy rows into fixed-width text: a comparison table, a mortgage insurance
 * section and a recast section. The line builders write nothing themselves;
 * StrategyComparisonReport sends their lines to the report channel in that order. An empty vector
 * from a section builder means the plan has nothing to show there, and the section is left out.
 * Headings and rows line up only while both use the same widths, some of which stand in kColumns
 * and some in the pictures and numbers of the row functions, so they must change together.
 */
#include "reports/strategy_comparison.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "compute/mortgage_insurance.h"
#include "model/loan_plan.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

// The columns after the strategy's name, and their headings.
struct Column {
  int width;
  std::string_view top;
  std::string_view bottom;
};
// Four of these characters go to the row number, as in " 1. ", which leaves eleven for the title:
// just enough for "One twelfth".
constexpr int kNameWidth = 15;
// The widths include the blanks that part a column from the one before it. They add up to 63,
// which with the 15 of the name makes the full 78 columns.
constexpr Column kColumns[] = {
    {8, "Level", "Extra"},    {10, "Total", "Extra"},    {9, "Mortgage", "Free"},
    {8, "", "Earlier"},       {10, "Interest", "Saved"}, {10, "Present", "Value"},
    {8, "Rate of", "Return"},
};

// Text longer than the width comes back whole, not cut, and pushes the rest of its line to the
// right.
std::string RightAligned(std::string_view text, int width) {
  // The size is cast to int before the subtraction, since an unsigned difference would wrap to a
  // huge count when the text is the longer one.
  const auto blanks = static_cast<std::size_t>(
      width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0);
  return std::string(blanks, ' ') + std::string(text);
}

// Gives exactly width characters: longer text is cut, shorter text is filled with blanks. The
// columns after a name therefore start at the same place whatever the title's length.
std::string LeftAligned(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// For a text of blanks alone the search returns npos; the minimum turns that into the text's size,
// so substr gives an empty string instead of throwing.
std::string Trimmed(const std::string& text) {
  return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
}

std::string Rule() {
  return "   " + std::string(72, '\xCD');
}

// The two heading lines come from two calls, true for the upper and false for the lower. A column
// with no upper word still gets its width in blanks.
std::string Heading(bool top) {
  std::string line = LeftAligned(top ? "" : "    Strategy", kNameWidth);
  for (const Column& column : kColumns)
    line += RightAligned(top ? column.top : column.bottom, column.width);
  return line;
}

// "Feb 2015": the month's name as the reports spell it, cut to three letters.
std::string MonthYear(const CalendarMonth& month) {
  // With a four-digit year this is 8 characters, which leaves one blank in front in the 9-wide
  // "Mortgage Free" column.
  return MonthName(month.Month).substr(0, 3) + " " + std::to_string(month.Year);
}

std::string Row(std::size_t number, const StrategyRow& row) {
  std::string line = LeftAligned(
      RightAligned(std::to_string(number), 2) + ". " + std::string(StrategyTitle(row.strategy)),
      kNameWidth);
  // A row that cannot be reached ends here, before its built figures are read. The message is
  // right-aligned over the first two columns and 5 more characters, 23 in all.
  if (!row.reachable)
    return line + RightAligned("not reachable", kColumns[0].width + kColumns[1].width + 5);
  const BuiltStrategy& built = row.built;
  // Each picture has as many characters as its column is wide, 8 here and 10 for the total below.
  // A missing value becomes a dash of the same width, so the later columns stay in place.
  line += row.levelExtra ? Picture("$$##,###", *row.levelExtra) : RightAligned("-", 8);
  line += Picture(" $$###,###", built.totalExtra);
  line += RightAligned(MonthYear(MonthOf(built.payoffDate)), 9);
  line += RightAligned(
      std::to_string(built.payoffGap.years) + "y " + std::to_string(built.payoffGap.months) + "m",
      8);
  line += Picture(" $$###,###", built.interestSaved);
  line += Picture(" $$###,###", built.presentValue);
  line += built.equivalentRateOfReturn ? Picture("  ##.##%", *built.equivalentRateOfReturn)
                                       : RightAligned("-", 8);
  return line;
}

// The picture pads the amount to a fixed width for columns; inside a sentence those leading blanks
// would show as a gap.
std::string Dollars(double amount) {
  return Trimmed(Picture("$$#,###,###.##", amount));
}

// "payment 104 (Dec 2034)": a payment number and its month.
std::string PaymentNumberText(const LoanTerms& terms, int paymentNumber) {
  // Payments count from 1, so a smaller number stands for a date that does not come, and no month
  // is looked up for it.
  if (paymentNumber < 1)
    return "never";
  return "payment " + std::to_string(paymentNumber) + " (" +
         MonthYear(PaymentNumberMonth(terms, paymentNumber)) + ")";
}

// The switch has no default, so a compiler can warn when a new rule is added without a text. The
// longest text has 14 characters and must fit the 16-wide column.
std::string_view RuleText(InsuranceEndRule rule) {
  switch (rule) {
    case InsuranceEndRule::RequestScheduled:
      return "80 % scheduled";
    case InsuranceEndRule::RequestActual:
      return "80 % actual";
    case InsuranceEndRule::Automatic:
      return "78 % automatic";
    case InsuranceEndRule::Midpoint:
      return "midpoint";
  }
  return "";
}

std::string YearsAndMonths(int months) {
  // The sign is taken off first because / and % would each carry it: -14 months would read "-1y
  // -2m", where this gives "-1y 2m". It also keeps the minus when the years are zero: -5 gives
  // "-0y 5m".
  const int sign = months < 0 ? -1 : 1;
  const int whole = months * sign;
  return (sign < 0 ? "-" : "") + std::to_string(whole / 12) + "y " + std::to_string(whole % 12) +
         "m";
}

// One row of the insurance section: the last payment with a premium, its
// month, the rule, the premiums left and saved, and how much sooner.
std::string InsuranceRow(std::size_t number, const StrategyRow& row, const LoanPlan& plan) {
  std::string line = LeftAligned(
      RightAligned(std::to_string(number), 2) + ". " + std::string(StrategyTitle(row.strategy)),
      kNameWidth);
  // Both tests must pass before the insurance result is read below. The message fills 22 of the
  // columns that follow the name.
  if (!row.reachable || !row.built.insurance)
    return line + RightAligned("not reachable", 22);
  const InsuranceEnd& end = *row.built.insurance;
  line += RightAligned(std::to_string(end.endPayment), 8);
  line += RightAligned(MonthYear(PaymentNumberMonth(plan.terms, end.endPayment)), 10);
  line += RightAligned(RuleText(end.endedBy), 16);
  line += Picture(" $$###,###", end.premiumsRemaining);
  // Relies on the plan having insurance; InsuranceSectionLines returns before it calls this
  // function when there is none.
  line += Picture(" $$###,###", PremiumsSaved(*plan.insurance, end));
  line += RightAligned(YearsAndMonths(MonthsSooner(*plan.insurance, end)), 9);
  return line;
}

}  // namespace

std::vector<std::string> InsuranceSectionLines(const LoanPlan& plan,
                                               const std::vector<StrategyRow>& rows) {
  if (!plan.insurance)
    return {};
  const InsuranceDates& dates = plan.insurance->dates;
  const LoanTerms& terms = plan.terms;
  // These widths repeat the ones in InsuranceRow: 8, 10, 16, 10, 10 and 9, which with the name's
  // 15 make 78. A change to one must be made in the other.
  const auto heading = [](std::string_view name, std::string_view payment, std::string_view month,
                          std::string_view rule, std::string_view left, std::string_view saved,
                          std::string_view sooner) {
    return LeftAligned(name, kNameWidth) + RightAligned(payment, 8) + RightAligned(month, 10) +
           RightAligned(rule, 16) + RightAligned(left, 10) + RightAligned(saved, 10) +
           RightAligned(sooner, 9);
  };
  std::vector<std::string> lines = {
      "                     Mortgage Insurance, Way by Way",
      Rule(),
      "   " + Dollars(dates.monthlyPremium) + " a month; original value " +
          Dollars(dates.originalValue) +
          (dates.request ? "; cancelled on request." : "; no request to cancel."),
      "   80 % on schedule: " + PaymentNumberText(terms, dates.scheduledCancellation) +
          ".  78 %: " + PaymentNumberText(terms, dates.automaticTermination) + ".",
      "   Midpoint of the term: " + PaymentNumberText(terms, dates.finalTermination) + ".",
      Rule(),
      heading("", "Last", "", "Ended", "Premiums", "Premiums", ""),
      heading("    Strategy", "Payment", "Month", "by the rule", "Left", "Saved", "Sooner"),
      Rule(),
  };
  // Numbered by position in rows, as in the comparison table, so a strategy has the same number in
  // both.
  for (std::size_t i = 0; i < rows.size(); ++i) lines.push_back(InsuranceRow(i + 1, rows[i], plan));
  lines.push_back(Rule());
  lines.push_back("   Payments count from the loan's first.  Saved and sooner: against None.");
  return lines;
}

std::vector<std::string> RecastSectionLines(const LoanPlan& plan,
                                            const std::vector<StrategyRow>& rows) {
  const std::optional<CalendarMonth> month = plan.terms.recast.month;
  if (!month)
    return {};
  // Both point into the caller's rows and stay null when the strategy is not among them.
  const StrategyRow* recast = nullptr;
  const StrategyRow* kept = nullptr;
  for (const StrategyRow& row : rows) {
    if (row.strategy == Strategy::Recast)
      recast = &row;
    if (row.strategy == Strategy::KeepPayment)
      kept = &row;
  }
  std::vector<std::string> lines = {
      "                  Recast after " + MonthYear(*month) + ", or Keep the Payment", Rule()};
  // The two plans are compared with each other, so one that is absent or not reachable ends the
  // section with a single sentence. The return also keeps the code below from following a null
  // pointer.
  if (!recast || !kept || !recast->reachable || !kept->reachable) {
    lines.push_back("   The plan is paid off before " + MonthYear(*month) +
                    ": there is nothing to recast.");
    return lines;
  }
  const RecastFigures& figures = *recast->recast;
  const auto payoff = [](const StrategyRow& row) {
    return MonthYear(MonthOf(row.built.payoffDate));
  };
  const auto saved = [](const StrategyRow& row) {
    return Trimmed(Picture("$$##,###,###", row.built.interestSaved));
  };
  lines.push_back("   Recast after the payment of " + MonthYear(*month) + ": the payment is " +
                  Dollars(figures.newPayment) + ",");
  // Recast on schedule, the new payment can come out a cent or two above the old.
  const long long dropCents = std::llround(figures.paymentDrop * 100);
  const std::string compared = dropCents > 0   ? Dollars(figures.paymentDrop) + " less than "
                               : dropCents < 0 ? Dollars(-figures.paymentDrop) + " more than "
                                               : "the same as ";
  // Without a payback month there is no number to quote, and the sentence ends with "never repaid"
  // instead.
  lines.push_back("   " + compared + Dollars(plan.monthlyPayment) + ".  The fee, " +
                  Dollars(figures.fee) +
                  (figures.feePaybackMonths
                       ? ", is repaid in " + std::to_string(*figures.feePaybackMonths) + " months."
                       : ", is never repaid."));
  lines.push_back("   Recast: mortgage-free " + payoff(*recast) + ", " + saved(*recast) +
                  " of interest saved against None.");
  lines.push_back("   No recast: mortgage-free " + payoff(*kept) + ", " + saved(*kept) +
                  " saved.  Both pay the lump sums");
  lines.push_back("   after the recast month, and no level extra.");
  return lines;
}

std::string_view StrategyTitle(Strategy strategy) {
  return NamesOf(strategy).title;
}

std::vector<std::string> StrategyComparisonLines(const std::vector<StrategyRow>& rows,
                                                 const StrategyGoals& goals,
                                                 int16_t thirteenthMonth, double investmentRate) {
  std::vector<std::string> lines = {"                   Ways to Pay Off Early, Side by Side",
                                    Rule(), Heading(true), Heading(false), Rule()};
  for (std::size_t i = 0; i < rows.size(); ++i) lines.push_back(Row(i + 1, rows[i]));
  lines.push_back(Rule());
  lines.push_back("   Current: the extra payments as entered.  None: the level payment only.");
  lines.push_back("   One twelfth: 1/12 of the payment extra every month.  Thirteenth: one");
  lines.push_back("   more payment every " + MonthName(thirteenthMonth) +
                  ".  Biweekly: half the payment every 14 days.");
  // A goal that was not set adds no line, so the number of notes under the table varies.
  if (goals.targetPayoff) {
    lines.push_back("   Payoff goal: the least level extra that is mortgage-free by " +
                    MonthYear(*goals.targetPayoff) + ".");
  }
  if (goals.targetSaving) {
    lines.push_back("   Saving goal: the least level extra that saves " +
                    Trimmed(Picture("$$#,###,###", *goals.targetSaving)) + " of interest.");
  }
  // The first note ends with "No recast:" and the second finishes that sentence. They read
  // properly when rows holds both strategies with Recast ahead of KeepPayment.
  for (const StrategyRow& row : rows) {
    if (row.strategy == Strategy::Recast)
      lines.push_back("   Recast: the payment solved again after the recast month.  No recast:");
    if (row.strategy == Strategy::KeepPayment)
      lines.push_back("   the payment kept.  Both pay only the lump sums after the recast month.");
  }
  lines.push_back(std::string("   Lump sums stay as entered in every plan but None.") +
                  "  Present value at " + Trimmed(Picture("##.###", investmentRate)) + " %.");
  return lines;
}

void StrategyComparisonReport(ReportChannel& channel, const LoanPlan& plan,
                              const std::vector<StrategyRow>& rows, const StrategyGoals& goals,
                              int16_t thirteenthMonth, double investmentRate) {
  TextConsole& console = channel.console();
  // When the report goes to the printer, the console keeps its contents and gets a notice, while
  // the lines themselves go through the channel.
  if (channel.onScreen()) {
    console.ClearScreen();
  } else {
    console.PrintText("Now PRINTing the Comparison of Payment Strategies", true);
  }
  // The lines arrive already padded and formatted, one string a line; EndLine supplies the line
  // end that the strings lack.
  const auto write = [&channel](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      channel.WritePictured(line);
      channel.EndLine();
    }
  };
  write(StrategyComparisonLines(rows, goals, thirteenthMonth, investmentRate));
  // On the screen each section is a page of its own, after a key.
  for (const std::vector<std::string>& section :
       {InsuranceSectionLines(plan, rows), RecastSectionLines(plan, rows)}) {
    // Tested before the pause, so an absent section costs the reader neither a key press nor a
    // blank page.
    if (section.empty())
      continue;
    // The pause must come before the clearing, or the page just written would vanish unread. On
    // the printer a blank line parts the sections instead.
    if (channel.onScreen()) {
      channel.Pause();
      console.ClearScreen();
    } else {
      channel.EndLine();
    }
    write(section);
  }
  if (!channel.onScreen())
    channel.EndReport();
}

}  // namespace prepay
