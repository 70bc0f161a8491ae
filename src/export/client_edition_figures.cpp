/*
 * Turns a computed loan plan and its analysis into the figures and wording that the client's
 * document prints. ClientEditionFiguresOf drives it: it copies the headline amounts, collects the
 * explanation through a writer that gathers lines into typeset blocks, and builds the monthly,
 * yearly, schedule and strategy rows. Totals are summed unrounded and passed through Cents only
 * when stored. The insurance figures come before the explanation, because their paragraph is added
 * to its end. The formatting functions for money, months and percentages are shared with the pages
 * that draw the figures.
 */
#include "export/client_edition_figures.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "compute/loan_rules.h"
#include "compute/mortgage_insurance.h"
#include "compute/strategy_comparison.h"
#include "model/annual_rate.h"
#include "model/due_date.h"
#include "model/money.h"
#include "model/picture_formatter.h"
#include "reports/explanation_report.h"

namespace prepay {
namespace {

// For 1234567.89 the digits are "1234567.89" and whole is 7, so commas go in before indexes 1 and
// 4, where 6 and 3 digits remain: "1,234,567.89".
std::string Grouped(double amount, bool dollar) {
  // Sign and digits both come from this one value, so a tiny negative amount that Cents brings to
  // zero prints no minus.
  const double cents = Cents(amount);
  const std::string digits = TwoDecimals(std::fabs(cents));
  const std::size_t whole = digits.size() - 3;
  std::string grouped;
  // Room for the commas, and 5 more for a minus, a dollar sign, the point and two decimals.
  grouped.reserve(whole + whole / 3 + 5);
  if (cents < 0)
    grouped += '-';
  if (dollar)
    grouped += '$';
  for (std::size_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0)
      grouped += ',';
    grouped += digits[i];
  }
  grouped.append(digits, whole, 3);
  return grouped;
}

// Typewriter habits set as type: one space between words and after a
// sentence, dashes and curly quotes.
constexpr std::pair<const char*, const char*> kCorrectSpellings[] = {
    {"Feburary", "February"}, {"Schecule", "Schedule"}, {"prinicpal", "principal"}};

// Every `from` in `text` replaced by `to`, left to right.
void ReplaceEvery(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, or the search would succeed without end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Works in passes whose order matters: runs of spaces shrink to one first, so that the dash
// pattern and the test for opening quotes need to look for only a single space.
std::string Typeset(const std::string& text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (c == ' ') {
      // A space is only noted here and written before the next character. Leading spaces are
      // dropped because out is still empty, trailing ones because nothing follows.
      space = !out.empty();
      continue;
    }
    if (space)
      out += ' ';
    space = false;
    out += c;
  }
  ReplaceEvery(out, " -- ", " \u2013 ");
  // The printed reports keep the program's own spellings; the client's
  // document spells the words correctly.
  for (const auto& [printed, spelled] : kCorrectSpellings) ReplaceEvery(out, printed, spelled);
  // A curly quote takes several bytes in UTF-8, so the text is rebuilt rather than changed in
  // place.
  std::string quoted;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"') {
      // A quote opens at the start of the text, after a space or after a bracket; anywhere else it
      // closes.
      const bool opening = i == 0 || out[i - 1] == ' ' || out[i - 1] == '(';
      quoted += opening ? "\u201C" : "\u201D";
    } else {
      quoted += out[i];
    }
  }
  return quoted;
}

bool IsBlank(char c) {
  // The range from tab to carriage return also takes in newline, vertical tab and form feed. It
  // does not depend on the locale.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A list item's line, "12. text" or "3) text", as its number with its mark
// and its text; none for any other line.
std::optional<std::pair<std::string, std::string>> NumberedItem(const std::string& line) {
  // For "  12. Pay early" the number starts at index 2, the mark is at 4 and marked becomes 5,
  // giving "12." and "Pay early".
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  const std::size_t number = at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  if (at == number || at == line.size() || (line[at] != '.' && line[at] != ')'))
    return std::nullopt;
  const std::size_t marked = ++at;
  // A blank must follow the mark, so "3.5 percent" stays ordinary text.
  if (at == line.size() || !IsBlank(line[at]))
    return std::nullopt;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (line.find_first_of("\n\r", at) != std::string::npos)
    return std::nullopt;
  return std::pair(line.substr(number, marked - number), line.substr(at));
}

// The explanation's lines gathered into blocks: a blank line ends a block,
// an indented line alone is a heading, numbered lines are list items and
// indented quotations stay together.
class ProseGatherer final : public ExplanationWriter {
 public:
  void Text(std::string_view text) override { line_ += text; }
  void Pictured(std::string_view picture, double value) override {
    // A picture without a field is added as it stands, and the value is not shown.
    const std::optional<PictureField> field = FindField(picture, 0);
    if (!field) {
      line_ += picture;
      return;
    }
    line_ += picture.substr(0, field->begin);
    // The field's blanks stood between a word and its amount.
    if (!line_.empty() && line_.back() != ' ' && line_.back() != '(')
      line_ += ' ';
    // The amount takes only the characters it needs, not the width of the picture's field, since
    // the text is set as prose and not in columns.
    line_ += Grouped(value, field->dollar);
    line_ += picture.substr(field->end);
  }
  void EndLine() override {
    Take(line_);
    line_.clear();
  }
  void Pause() override {}
  // A block does not run on across a page end. Text added since the last EndLine stays in line_
  // and belongs to the next block.
  void EndPage() override { Close(); }

  // Call once, after the writer has finished: it takes in a last line that was never ended, closes
  // the open block and moves the result out.
  std::vector<ProseBlock> Blocks() {
    if (!line_.empty())
      EndLine();
    Close();
    return std::move(blocks_);
  }

 private:
  void Take(const std::string& line) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) {
      Close();
      return;
    }
    // Tested before the check for an open block, so that each numbered line starts its own item
    // even directly after another. The item stays open, and unnumbered lines below it are added to
    // its text.
    if (auto item = NumberedItem(line)) {
      Close();
      open_ = {ProseBlock::Kind::ListItem, std::move(item->first), std::move(item->second)};
      return;
    }
    if (!open_) {
      // The first line alone decides the kind: a quotation mark after 2 or more spaces makes a
      // quote, an indent of 10 or more without a closing colon a heading. Later lines join
      // whatever their indent.
      ProseBlock::Kind kind = ProseBlock::Kind::Paragraph;
      if (line[indent] == '"' && indent >= 2)
        kind = ProseBlock::Kind::Quote;
      else if (indent >= 10 && line.back() != ':')
        kind = ProseBlock::Kind::Heading;
      open_ = ProseBlock{kind, "", line};
      return;
    }
    // Any indent carried in here is reduced to one space when Typeset runs.
    open_->text += " " + line;
  }

  void Close() {
    if (!open_)
      return;
    // Typeset sees the joined text, so a dash at the end of one line is still found between two
    // spaces.
    open_->text = Typeset(open_->text);
    blocks_.push_back(std::move(*open_));
    // Moving out of an optional leaves it engaged, so without the reset the next line would be
    // added to a block already stored.
    open_.reset();
  }

  // The line being written, until EndLine hands it to Take.
  std::string line_;
  // The block still growing; empty between blocks.
  std::optional<ProseBlock> open_;
  std::vector<ProseBlock> blocks_;
};

// The lump sums as entered: the same months the JSON export lists.
std::vector<LumpSum> EnteredLumpSums(const LoanTerms& terms) {
  return LumpSums(terms.extraPayments, terms.optionalExtraPayment, terms.termMonths);
}

std::vector<ScheduleMonth> MonthsOf(const LoanPlan& loan) {
  std::set<int> lumpSumMonths;
  for (const LumpSum& sum : EnteredLumpSums(loan.terms)) lumpSumMonths.insert(sum.month);
  std::vector<ScheduleMonth> months;
  // Kept unrounded: rounding every month could shift a total by up to half a cent each time, or
  // 1.80 over 360 months.
  double traditionalSoFar = 0;
  double optionalSoFar = 0;
  for (int month = 1; month <= loan.scheduleLength; ++month) {
    const ScheduleRow& row = loan.schedule(month);
    traditionalSoFar += row.TraditionalInterest;
    optionalSoFar += row.OptionalInterest;
    // The values are matched to the fields of ScheduleMonth by position, so a change of order
    // there must be made here as well.
    months.push_back({month, MonthOf(loan.paymentDates(month)), Cents(row.TraditionalPayment),
                      Cents(row.TraditionalPrincipal), Cents(row.TraditionalInterest),
                      Cents(row.TraditionalBalance), Cents(traditionalSoFar),
                      Cents(row.OptionalPayment), Cents(row.OptionalPrincipal),
                      Cents(row.OptionalInterest), Cents(row.OptionalBalance), Cents(optionalSoFar),
                      lumpSumMonths.contains(month)});
  }
  return months;
}

// The annual tables' rows, as the balances and equity tables print them, and
// a last row for the months after the last whole year, down to the
// traditional payoff.
std::vector<ScheduleYear> YearsOf(const LoanPlan& loan) {
  const double start = loan.terms.outstandingBalance;
  std::vector<ScheduleYear> years;
  // Turns false after the first row in which the optional balance has reached zero. That row still
  // shows its figures; later rows leave the optional ones unset.
  bool optionalShown = true;
  const auto add = [&](int month, int months) {
    const ScheduleRow& row = loan.schedule(month);
    ScheduleYear year;
    // Rounds up to the year the month falls in: month 12 gives 1, month 24 gives 2, and a last
    // month 30 gives 3.
    year.year = (month + 11) / 12;
    year.months = months;
    year.ends = MonthOf(loan.paymentDates(month));
    year.traditionalBalance = Cents(row.TraditionalBalance);
    year.traditionalEquity = Cents(start - row.TraditionalBalance);
    if (optionalShown) {
      year.optionalBalance = Cents(row.OptionalBalance);
      year.optionalEquity = Cents(start - row.OptionalBalance);
      year.advantage = Cents(row.TraditionalBalance - row.OptionalBalance);
    }
    if (row.OptionalBalance <= 0)
      optionalShown = false;
    years.push_back(year);
  };
  for (int month = 12; month <= loan.scheduleLength; month += 12) add(month, 12);
  // A schedule of 30 months has rows at 12 and 24, and then one at 30 that covers 6 months.
  if (loan.scheduleLength % 12 != 0)
    add(loan.scheduleLength, loan.scheduleLength % 12);
  return years;
}

// Builds one plan's payments, grouped by calendar year with totals. The flag selects which half of
// each schedule row is read.
AmortizationPlanFigures ScheduleOf(const LoanPlan& loan, bool traditional) {
  AmortizationPlanFigures plan{traditional ? "Traditional" : "Optional", false, {}, 0, 0};
  std::set<int> lumpSumMonths;
  // The traditional plan has no extra payments, so its set stays empty and no line is marked.
  if (!traditional) {
    for (const LumpSum& sum : EnteredLumpSums(loan.terms)) lumpSumMonths.insert(sum.month);
  }
  double principal = 0;
  double interest = 0;
  for (int month = 1; month <= loan.scheduleLength; ++month) {
    const ScheduleRow& row = loan.schedule(month);
    const double payment = traditional ? row.TraditionalPayment : row.OptionalPayment;
    // The schedule may run on for the other plan; the first month without a payment ends this one.
    if (payment <= 0)
      break;
    const PaymentDate& date = loan.paymentDates(month);
    // Years follow the calendar, not the loan: with a first payment in September, the first group
    // has 4 lines.
    if (plan.years.empty() || plan.years.back().calendarYear != date.Year)
      plan.years.push_back({date.Year, {}, 0, 0});
    AmortizationYear& year = plan.years.back();
    const double monthPrincipal = traditional ? row.TraditionalPrincipal : row.OptionalPrincipal;
    const double monthInterest = traditional ? row.TraditionalInterest : row.OptionalInterest;
    const bool lumpSum = lumpSumMonths.contains(month);
    plan.lumpSums = plan.lumpSums || lumpSum;
    year.lines.push_back(
        {month, MonthOf(date), Cents(payment), Cents(monthPrincipal), Cents(monthInterest),
         Cents(traditional ? row.TraditionalBalance : row.OptionalBalance), lumpSum});
    year.principal += monthPrincipal;
    year.interest += monthInterest;
    principal += monthPrincipal;
    interest += monthInterest;
  }
  // Rounded only after the last month is added, so a year's total can differ by a cent or so from
  // the sum of its printed lines.
  for (AmortizationYear& year : plan.years) {
    year.principal = Cents(year.principal);
    year.interest = Cents(year.interest);
  }
  plan.principal = Cents(principal);
  plan.interest = Cents(interest);
  return plan;
}

std::optional<CalendarMonth> PayoffOf(const LoanPlan& loan, int month) {
  // A month below 1 means there is no payoff to date, and paymentDates is not asked for it.
  if (month < 1)
    return std::nullopt;
  return MonthOf(loan.paymentDates(month));
}

// "A 13th payment each March", "Save $90,000 of interest": the strategies
// named for the home owner.
std::string StrategyTitle(const StrategyRow& row, const LoanPlan& loan) {
  const StrategyGoals& goals = loan.terms.strategyGoals;
  switch (row.strategy) {
    case Strategy::Thirteenth:
      // With no month chosen, the month of the strategy loan's next payment is used.
      return std::string("A 13th payment each ") +
             SpelledMonthName(goals.thirteenthMonth.value_or(StrategyLoanOf(loan).next.Month));
    case Strategy::TargetPayoff: {
      return "Mortgage-free by " + ShortMonth(goals.targetPayoff.value_or(CalendarMonth{}));
    }
    case Strategy::TargetSaving: {
      std::string saving = Dollars(goals.targetSaving.value_or(0));
      // Whole amounts lose their cents, so "$90,000.00" reads "$90,000", while "$90,000.50" stays
      // as it is.
      if (saving.ends_with(".00"))
        saving.erase(saving.size() - 3);
      return "Save " + saving + " of interest";
    }
    default:
      break;
  }
  return std::string(NamesOf(row.strategy).forOwner);
}

// The comparison's rows, the same the JSON export gives, each with the
// balances of its own schedule.
std::vector<StrategyFigures> StrategiesOf(const LoanPlan& loan,
                                          const std::vector<StrategyRow>& rows) {
  std::vector<StrategyFigures> strategies;
  for (const StrategyRow& row : rows) {
    // The recast has a section of its own.
    if (row.recast)
      continue;
    StrategyFigures s;
    s.name = StrategyTitle(row, loan);
    s.reachable = row.reachable;
    if (row.levelExtra)
      s.levelExtra = *row.levelExtra;
    // A strategy out of reach keeps its name and any level extra, but has no results to copy;
    // readers must check reachable first.
    if (row.reachable) {
      const BuiltStrategy& built = row.built;
      s.totalExtra = built.totalExtraPaid;
      s.payoff = MonthOf(built.payoffDate);
      s.earlier = built.payoffGap;
      s.interestSaved = Cents(built.interestSaved);
      s.presentValue = Cents(built.presentValue);
      // As the summary shows it, two places.
      if (built.equivalentRateOfReturn)
        s.equivalentRateOfReturn = RateAsShown(*built.equivalentRateOfReturn);
      for (const double balance : built.balances) s.balances.push_back(Cents(balance));
    }
    strategies.push_back(std::move(s));
  }
  return strategies;
}

}  // namespace

std::string ShortMonth(const CalendarMonth& date) {
  if (!date.ok())
    return "";
  // The first three letters of the month's name, as in "Sep 2031".
  return std::string(SpelledMonthName(date.Month)).substr(0, 3) + " " + std::to_string(date.Year);
}

std::string LongMonth(const CalendarMonth& date) {
  if (!date.ok())
    return "";
  return SpelledMonthAndYear(date);
}

std::string Dollars(double amount) {
  return Grouped(amount, true);
}

std::string Amount(double amount) {
  return Grouped(amount, false);
}

std::string Percent(double rate, int decimals) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, rate);
  std::string out = text.data();
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.')
    out.pop_back();
  // A small negative rate such as -0.001 at 2 decimals comes down to "-0", which is shown as plain
  // 0.
  return (out == "-0" ? "0" : out) + " percent";
}

namespace {

std::optional<InsuranceEditionFigures> InsuranceOf(const LoanPlan& loan) {
  if (!loan.insurance)
    return std::nullopt;
  const PlanInsurance& insurance = *loan.insurance;
  const InsuranceEnd& end = insurance.optional;
  InsuranceEditionFigures f;
  f.ends = PaymentNumberMonth(loan.terms, end.endPayment);
  f.traditionalEnds = PaymentNumberMonth(loan.terms, insurance.traditional.endPayment);
  f.endedBy = end.endedBy;
  // No premiums left to pay counts as ended, and changes the wording of both the sentence and the
  // paragraph.
  f.alreadyEnded = end.premiumsLeft == 0;
  // Negative differences become 0, which makes the sentence leave out its "sooner" clause. A
  // difference of 29 months splits into 2 years and 5 months.
  const int sooner = std::max(0, MonthsSooner(insurance, end));
  f.yearsSooner = sooner / 12;
  f.monthsSooner = sooner % 12;
  f.saved = Cents(PremiumsSaved(insurance, end));
  f.remaining = Cents(end.premiumsRemaining);
  f.monthlyPremium = Cents(insurance.dates.monthlyPremium);
  f.originalValue = Cents(insurance.dates.originalValue);
  // Zero or less means the automatic date is not reached; `automatic` is then left unset and must
  // not be printed.
  f.automaticReached = insurance.dates.automaticTermination > 0;
  if (f.automaticReached)
    f.automatic = PaymentNumberMonth(loan.terms, insurance.dates.automaticTermination);
  f.midpoint = PaymentNumberMonth(loan.terms, insurance.dates.finalTermination);
  return f;
}

// What the law says, with the loan's own dates, after the sentence.
ProseBlock InsuranceParagraph(const InsuranceEditionFigures& f) {
  std::string text = InsuranceSentence(f) + " You pay " + Dollars(f.monthlyPremium) +
                     " a month for it. Under the Homeowners Protection Act of 1998, your "
                     "lender must cancel it when you ask once your balance reaches 80 percent "
                     "of your home's original value of " +
                     Dollars(f.originalValue) + ", and must end it by itself ";
  // The sentence is built so that it reads correctly with or without this clause.
  if (f.automaticReached)
    text += "once the original schedule reaches 78 percent, in " + LongMonth(f.automatic) + ", ";
  text += "or at the latest at the middle of your loan's term, in " + LongMonth(f.midpoint) + ".";
  if (!f.alreadyEnded)
    text += " Until then it costs you " + Dollars(f.remaining) + " more.";
  return {ProseBlock::Kind::Paragraph, "", text};
}

}  // namespace

std::string InsuranceSentence(const InsuranceEditionFigures& f) {
  // Both request rules share one wording: the owner has to ask, while under the other rules the
  // insurance ends without a request.
  const bool request = f.endedBy == InsuranceEndRule::RequestScheduled ||
                       f.endedBy == InsuranceEndRule::RequestActual;
  // Returns before the end month is used, since a date already past would not fit the sentences
  // below.
  if (f.alreadyEnded) {
    return request ? "Your balance has already reached 80 percent of your home's original value: "
                     "you can ask your lender to cancel your mortgage insurance now."
                   : "By law your mortgage insurance has already ended.";
  }
  std::string sentence = "Your mortgage insurance ";
  switch (f.endedBy) {
    case InsuranceEndRule::RequestScheduled:
    case InsuranceEndRule::RequestActual:
      sentence += "can be cancelled in ";
      break;
    case InsuranceEndRule::Automatic:
      sentence += "ends by itself in ";
      break;
    case InsuranceEndRule::Midpoint:
      sentence += "ends at the middle of your loan's term, in ";
      break;
  }
  sentence += LongMonth(f.ends);
  if (f.yearsSooner > 0 || f.monthsSooner > 0) {
    const auto plural = [](int count, const char* one, const char* many) {
      return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    // Zero parts are left out and "and" appears only between two: 2 and 5 give "2 years and 5
    // months", 0 and 1 give "1 month".
    std::string sooner;
    if (f.yearsSooner > 0)
      sooner = plural(f.yearsSooner, "year", "years");
    if (f.yearsSooner > 0 && f.monthsSooner > 0)
      sooner += " and ";
    if (f.monthsSooner > 0)
      sooner += plural(f.monthsSooner, "month", "months");
    sentence += ", " + sooner + " sooner, saving " + Dollars(f.saved);
  }
  return sentence + ".";
}

ClientEditionFigures ClientEditionFiguresOf(const LoanPlan& loan, const PlanAnalysis& analysis,
                                            const PlanChoices& choices, const std::string& prepared,
                                            const AdviserDetails& adviser) {
  const LoanTerms& terms = loan.terms;
  const SavingsFigures& savings = analysis.savings;
  ClientEditionFigures f;
  f.client = terms.clientName;
  f.address = terms.streetAddress;
  f.prepared = prepared;
  f.adviser = adviser;
  f.outstandingBalance = Cents(terms.outstandingBalance);
  f.mortgageRate = terms.interestRate;
  f.levelPayment = Cents(loan.monthlyPayment);
  f.firstPayment = MonthOf(terms.entryDate());
  // An empty payoff means that plan has none within the schedule, so readers must test it before
  // use.
  f.traditionalPayoff = PayoffOf(loan, loan.traditionalPayoffMonth);
  f.optionalPayoff = PayoffOf(loan, loan.optionalPayoffMonth);
  // Months are numbered from 1 with one payment each, so the payoff month is also the number of
  // payments.
  f.traditionalPayments = loan.traditionalPayoffMonth;
  f.optionalPayments = loan.optionalPayoffMonth;
  f.earlier = loan.payoffGap;
  f.traditionalInterest = Cents(loan.totalTraditionalInterest);
  f.optionalInterest = Cents(loan.totalOptionalInterest);
  f.interestSaved = Cents(loan.interestSaved);
  f.totalExtra = loan.totalExtraPaid;
  f.monthlyExtra = LevelExtraDollars(terms.optionalExtraPayment);
  // A lump sum is stored by its schedule month; counting from the next payment turns that number
  // into a calendar month.
  for (const LumpSum& sum : EnteredLumpSums(terms))
    f.lumpSums.push_back({MonthOf(ScheduleMonthDate(loan.nextPayment(), sum.month)),
                          static_cast<double>(sum.amount)});
  f.investmentRate = choices.investmentRate;
  f.freedMonths = savings.monthsRemainingAtOptionalPayoff;
  f.totalAvailable = Cents(savings.totalAvailable);
  f.presentValue = Cents(savings.presentValue);
  f.equivalentRateOfReturn = savings.equivalentRateOfReturn;
  f.traditionalBalanceAtOptionalPayoff = Cents(loan.traditionalBalanceAtOptionalPayoff);
  f.insurance = InsuranceOf(loan);

  ProseGatherer prose;
  // Feeds the writer line by line; Blocks may be called only once this has returned.
  WriteExplanation(prose, loan);
  f.explanation = prose.Blocks();
  // Added after the gathered blocks, so these two skip Typeset and must be written here just as
  // they should appear.
  if (f.insurance) {
    f.explanation.push_back({ProseBlock::Kind::Heading, "", "Your mortgage insurance"});
    f.explanation.push_back(InsuranceParagraph(*f.insurance));
  }
  f.months = MonthsOf(loan);
  f.years = YearsOf(loan);
  // Each test leaves out a plan only when the other alone was chosen; otherwise both are added,
  // the traditional one first.
  if (choices.plans != SchedulePlans::Optional)
    f.schedules.push_back(ScheduleOf(loan, true));
  if (choices.plans != SchedulePlans::Traditional)
    f.schedules.push_back(ScheduleOf(loan, false));
  f.strategies = StrategiesOf(loan, analysis.strategies);
  return f;
}

}  // namespace prepay
