#include "reports/strategy_comparison.h"

#include <algorithm>
#include <string_view>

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
constexpr int kNameWidth = 15;
constexpr Column kColumns[] = {
    {8, "Level", "Extra"},    {10, "Total", "Extra"},    {9, "Mortgage", "Free"},
    {8, "", "Earlier"},       {10, "Interest", "Saved"}, {10, "Present", "Value"},
    {8, "Rate of", "Return"},
};

std::string RightAligned(std::string_view text, int width) {
  const auto blanks = static_cast<std::size_t>(
      width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0);
  return std::string(blanks, ' ') + std::string(text);
}

std::string LeftAligned(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string Trimmed(const std::string& text) {
  return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
}

std::string Rule() {
  return "   " + std::string(72, '\xCD');
}

std::string Heading(bool top) {
  std::string line = LeftAligned(top ? "" : "    Strategy", kNameWidth);
  for (const Column& column : kColumns)
    line += RightAligned(top ? column.top : column.bottom, column.width);
  return line;
}

// "Feb 2015": the month's name as the reports spell it, cut to three letters.
std::string MonthYear(int16_t month, int16_t year) {
  return MonthName(month).substr(0, 3) + " " + std::to_string(year);
}

std::string Row(std::size_t number, const StrategyRow& row) {
  std::string line = LeftAligned(
      RightAligned(std::to_string(number), 2) + ". " + std::string(StrategyTitle(row.strategy)),
      kNameWidth);
  if (!row.reachable)
    return line + RightAligned("not reachable", kColumns[0].width + kColumns[1].width + 5);
  const BuiltStrategy& built = row.built;
  line += row.levelExtra ? Picture("$$##,###", *row.levelExtra) : RightAligned("-", 8);
  line += Picture(" $$###,###", built.totalExtra);
  line += RightAligned(MonthYear(built.payoffDate.Month, built.payoffDate.Year), 9);
  line += RightAligned(
      std::to_string(built.yearsEarlier) + "y " + std::to_string(built.monthsEarlier) + "m", 8);
  line += Picture(" $$###,###", built.interestSaved);
  line += Picture(" $$###,###", built.presentValue);
  line += built.equivalentRateOfReturn ? Picture("  ##.##%", *built.equivalentRateOfReturn)
                                       : RightAligned("-", 8);
  return line;
}

}  // namespace

std::string_view StrategyTitle(Strategy strategy) {
  switch (strategy) {
    case Strategy::Current:
      return "Current";
    case Strategy::None:
      return "None";
    case Strategy::OneTwelfth:
      return "One twelfth";
    case Strategy::Thirteenth:
      return "Thirteenth";
    case Strategy::Biweekly:
      return "Biweekly";
    case Strategy::TargetPayoff:
      return "Payoff goal";
    case Strategy::TargetSaving:
      return "Saving goal";
    case Strategy::Recast:
      return "Recast";
    case Strategy::KeepPayment:
      return "Keep payment";
  }
  return "";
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
  if (goals.targetPayoff) {
    lines.push_back(
        "   Payoff goal: the least level extra that is mortgage-free by " +
        MonthYear(static_cast<int16_t>(static_cast<unsigned>(goals.targetPayoff->month())),
                  static_cast<int16_t>(static_cast<int>(goals.targetPayoff->year()))) +
        ".");
  }
  if (goals.targetSaving) {
    lines.push_back("   Saving goal: the least level extra that saves " +
                    Trimmed(Picture("$$#,###,###", *goals.targetSaving)) + " of interest.");
  }
  lines.push_back(std::string("   Lump sums stay as entered in every plan but None.") +
                  "  Present value at " + Trimmed(Picture("##.###", investmentRate)) + " %.");
  return lines;
}

void StrategyComparisonReport(ReportChannel& channel, const std::vector<StrategyRow>& rows,
                              const StrategyGoals& goals, int16_t thirteenthMonth,
                              double investmentRate) {
  TextConsole& console = channel.console();
  if (channel.onScreen()) {
    console.ClearScreen();
  } else {
    console.PrintText("Now PRINTing the Comparison of Payment Strategies", true);
  }
  for (const std::string& line :
       StrategyComparisonLines(rows, goals, thirteenthMonth, investmentRate)) {
    channel.WritePictured(line);
    channel.EndLine();
  }
  if (!channel.onScreen())
    channel.EndReport();
}

}  // namespace prepay
