/*
 * Compares each payment strategy's extra payment table, payoff and interest with definitions
 * written out again in a slow, literal form. A case is entered as a plan, the comparison produces
 * one row a strategy, and the plain version builds its own table and pays the loan down month by
 * month. For a goal the amount found must meet it while one dollar less must not. Other tests
 * cover the biweekly calendar, very large balances, goals already met or out of reach, and the
 * number of tables built.
 */
#include "compute/payment_strategies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compute/savings_analysis.h"
#include "compute/strategy_comparison.h"
#include "support/loan.h"

namespace prepay {
namespace {

// The loans every definition is checked on.
struct StrategyCase {
  // The name is more than a label: one test picks the month of the thirteenth payment by it.
  std::string name;
  testing::TypedLoan terms;
  // Pairs of schedule month and amount, written over the regular extra of that month.
  std::vector<std::pair<int, int16_t>> lumpSums;
};

std::vector<StrategyCase> Cases() {
  testing::TypedLoan reference;
  testing::TypedLoan fortyYears;
  fortyYears.balance = 250000;
  fortyYears.rate = 7;
  fortyYears.term = 480;
  fortyYears.month = 3;
  fortyYears.day = 1;
  fortyYears.year = 2027;
  fortyYears.extra = 50;
  testing::TypedLoan onThe31st;
  onThe31st.balance = 150000;
  onThe31st.rate = 8.5;
  onThe31st.term = 180;
  onThe31st.paymentsMade = 12;
  onThe31st.month = 1;
  onThe31st.day = 31;
  onThe31st.year = 2027;
  onThe31st.extra = 0;
  // The 0 in month 30 is deliberate: an amount that differs from the regular extra counts as a
  // lump sum, even when it is nothing.
  return {{"reference", reference, {}},
          {"lump sums", reference, {{5, 5000}, {30, 0}, {31, 2500}, {200, 12000}}},
          {"forty years", fortyYears, {}},
          {"next payment on the 31st", onThe31st, {{2, 1000}}}};
}

// The lump sums must be in the table before the plan is computed, or the payoff would not reflect
// them.
std::unique_ptr<LoanPlan> Entered(const StrategyCase& c) {
  LoanTerms terms = testing::EnteredTerms(c.terms);
  for (const auto& [month, amount] : c.lumpSums) terms.extraPayments(month) = amount;
  return testing::PlanOf(terms);
}

// The definitions written out plainly, apart from the code under test.
struct Plainly {
  // Only a reference, so the plan must stay alive while this is used.
  const LoanPlan& model;

  double P() const { return model.monthlyPayment; }
  int Term() const { return model.terms.termMonths; }
  // A negative or zero extra counts as 0. Rounding goes to whole dollars, with halves to the even
  // one in the default rounding mode.
  int16_t Level() const {
    return model.terms.optionalExtraPayment > 0
               ? static_cast<int16_t>(std::nearbyint(model.terms.optionalExtraPayment))
               : int16_t{0};
  }
  int16_t Entered(int month) const { return model.terms.extraPayments(month); }
  // Nothing marks a lump sum in the table; it is known only by differing from the regular extra.
  bool LumpSum(int month) const { return Entered(month) != Level(); }

  // Calendar year and month of schedule month m.
  std::pair<int, int> CalendarOf(int month) const {
    // Months are counted from January of the first year as 0. Starting in December, month 1 gives
    // 11, still December; month 2 gives 12, which is January of the next year.
    const int fromJanuary = model.nextPaymentMonth - 1 + month - 1;
    return {model.nextPaymentYear + fromJanuary / 12, fromJanuary % 12 + 1};
  }

  // Lays a strategy's amounts over the term while keeping lump sums as entered. Index 0 is unused
  // and the months past the term stay 0.
  template <typename AmountOf>
  std::vector<int16_t> Table(AmountOf amountOf) const {
    std::vector<int16_t> table(MaxScheduleMonths + 1, 0);
    for (int month = 1; month <= Term(); ++month)
      table[month] = LumpSum(month) ? Entered(month) : amountOf(month);
    return table;
  }

  std::vector<int16_t> OneTwelfth() const {
    // A payment of 877.57 gives 73.13, posted as 73.
    return Table([&](int) { return static_cast<int16_t>(std::nearbyint(P() / 12)); });
  }
  // One whole payment more, in whole dollars, each time the chosen calendar month comes round.
  std::vector<int16_t> Thirteenth(int chosen) const {
    return Table([&](int month) {
      return CalendarOf(month).second == chosen ? static_cast<int16_t>(std::nearbyint(P()))
                                                : int16_t{0};
    });
  }
  // Century years are leap years only when divisible by 400: 2000 is one, 2100 is not.
  static int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
  }
  // Half-payments counted day by day; what is posted is every whole dollar
  // debited beyond the payments due so far and the extras posted before.
  std::vector<int16_t> Biweekly() const {
    const long long payment = std::llround(P() * 100);
    // An odd cent is rounded up, so two halves never fall short of a payment: 87757 gives 43879.
    const long long half = payment / 2 + payment % 2;
    std::map<std::pair<int, int>, int> debits;
    int year = model.nextPaymentYear;
    int month = model.nextPaymentMonth;
    // A due day the month does not have becomes its last day, so the 31st in February 2027 starts
    // on the 28th.
    int day = std::min<int>(model.nextPaymentDay, DaysIn(year, month));
    const std::pair<int, int> last = CalendarOf(Term());
    // Starts at 0 so that the first debit falls on the due day itself, with one every 14 days
    // after it regardless of month ends.
    int sinceDebit = 0;
    // Pairs compare by year and then month, so the walk runs through the last day of the term's
    // last month.
    while (std::make_pair(year, month) <= last) {
      if (sinceDebit % 14 == 0)
        ++debits[{year, month}];
      ++sinceDebit;
      if (++day > DaysIn(year, month)) {
        day = 1;
        if (++month > 12) {
          month = 1;
          ++year;
        }
      }
    }
    std::vector<int16_t> posted(static_cast<std::size_t>(Term()) + 1, 0);
    long long debited = 0;
    long long postedDollars = 0;
    for (int m = 1; m <= Term(); ++m) {
      const auto found = debits.find(CalendarOf(m));
      debited += found == debits.end() ? 0 : found->second;
      // In cents, all debits so far less the payments due and the dollars already posted. With a
      // half of 43879, three debits in month 1 leave 131637 - 87757 = 43880, so 438 is posted. Two
      // more in month 2 leave 219395 - 175514 - 43800 = 81 cents, and nothing is posted.
      const long long ahead = debited * half - m * payment - 100 * postedDollars;
      const long long dollars = static_cast<long long>(std::floor(ahead / 100.0));
      // A shortfall posts 0 and stays in the running sum, so later debits must make it up first.
      // An amount above 32767, the most a table entry holds, is cut to that.
      posted[static_cast<std::size_t>(m)] =
          static_cast<int16_t>(std::min<long long>(std::max<long long>(dollars, 0), 32767));
      // Adds what was posted after the cut, so the part above 32767 is still ahead and goes to
      // later months.
      postedDollars += posted[static_cast<std::size_t>(m)];
    }
    // A lump sum replaces the biweekly amount of its month, yet the running count above goes on as
    // if that amount had been posted.
    return Table([&](int m) { return posted[static_cast<std::size_t>(m)]; });
  }
  std::vector<int16_t> LevelOf(int16_t amount) const {
    return Table([&](int) { return amount; });
  }

  // The optional plan of a table: its payoff month and total interest.
  struct Payoff {
    // Stays 0 when the loan is not paid off within the table.
    int month = 0;
    double interest = 0;
  };
  // Pays the loan down with the fixed payment plus the table's extra, and takes the full interest
  // of the payoff month into the total.
  Payoff Build(const std::vector<int16_t>& table) const {
    double balance = model.terms.outstandingBalance;
    Payoff payoff;
    for (int month = 1; month <= MaxScheduleMonths; ++month) {
      // Dollars times percent give cents, rounded to a whole cent before going back to dollars.
      const double interest = std::floor(balance * model.terms.interestRate / 12 + 0.5) / 100;
      payoff.interest += interest;
      const double pay = P() + table[month];
      // A payment that exactly covers the balance and interest ends the loan in that month.
      if (balance + interest > pay) {
        balance -= pay - interest;
      } else {
        payoff.month = month;
        return payoff;
      }
    }
    return payoff;
  }
  double TraditionalInterest() const {
    // A table of zeros leaves the level payment alone, which is the traditional plan.
    return Build(std::vector<int16_t>(MaxScheduleMonths + 1)).interest;
  }
};

// Puts a 0 at index 0, because the table counts from month 1 and the plain vectors carry that
// unused entry.
std::vector<int16_t> AsVector(const ExtraPaymentTable& table) {
  std::vector<int16_t> values(MaxScheduleMonths + 1, 0);
  for (int month = 1; month <= MaxScheduleMonths; ++month) values[month] = table(month);
  return values;
}

// The result points into the vector, so the rows must be kept in a variable while it is used. A
// missing row throws, since there is no row to return.
const StrategyRow& RowOf(const std::vector<StrategyRow>& rows, Strategy strategy) {
  for (const StrategyRow& row : rows) {
    if (row.strategy == strategy)
      return row;
  }
  throw std::runtime_error("no row " + std::string(StrategyName(strategy)));
}

TEST(PaymentStrategies, EachTableBuildsAsItsDefinitionSays) {
  for (const StrategyCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<LoanPlan> model = Entered(c);
    const Plainly plainly{*model};
    // December for one case and July for the rest, so the thirteenth payment is tried in more than
    // one place in the year.
    const int chosen = c.name == "reference" ? 12 : 7;
    const std::vector<StrategyRow> rows =
        CompareStrategies(*model, {static_cast<int16_t>(chosen), std::nullopt, std::nullopt}, 8);
    // With no payoff or saving goal set there are just the five strategies listed below.
    ASSERT_EQ(rows.size(), 5u);
    const std::pair<Strategy, std::vector<int16_t>> expected[] = {
        {Strategy::Current, AsVector(model->terms.extraPayments)},
        {Strategy::None, std::vector<int16_t>(MaxScheduleMonths + 1, 0)},
        {Strategy::OneTwelfth, plainly.OneTwelfth()},
        {Strategy::Thirteenth, plainly.Thirteenth(chosen)},
        {Strategy::Biweekly, plainly.Biweekly()}};
    const double traditional = plainly.TraditionalInterest();
    for (const auto& [strategy, table] : expected) {
      SCOPED_TRACE(std::string(StrategyName(strategy)));
      const StrategyRow& row = RowOf(rows, strategy);
      ASSERT_TRUE(row.reachable);
      EXPECT_EQ(AsVector(row.table), table);
      const Plainly::Payoff payoff = plainly.Build(table);
      EXPECT_EQ(row.built.payoffMonth, payoff.month);
      // The two sums of interest are added up separately, so they may differ by binary noise but
      // not by a cent.
      EXPECT_NEAR(row.built.interestSaved, traditional - payoff.interest, 1e-6);
      const auto [year, month] = plainly.CalendarOf(payoff.month);
      EXPECT_EQ(row.built.payoffDate.Year, year);
      EXPECT_EQ(row.built.payoffDate.Month, month);
    }
  }
}

TEST(PaymentStrategies, BiweeklyDebitsEveryFourteenDaysFromTheNextPayment) {
  // 877.57 / 2 = 438.785, rounded up: 438.79. December 15, 1995 and 29, then
  // January 12 and 26, February 9 and 23, March 8, 22 ...
  StrategyLoan loan{877.57, 360, {1995, 12, 15}, {}, 0, {}};
  EXPECT_EQ(BiweeklyDebit(877.57), 438.79);
  // Four months from December 15 hold two debits each, hence eight days.
  const auto debits = BiweeklyDebits(loan, 4);
  std::vector<int> days;
  for (const PaymentDate& d : debits) days.push_back(d.Day);
  EXPECT_EQ(days, (std::vector<int>{15, 29, 12, 26, 9, 23, 8, 22}));
  // December 1, 15, 29: 3 x 438.79 - 877.57 = 438.80, of which 438 is posted
  // and 0.80 waits; January 12, 26 add 0.01 to it.
  loan.next.Day = 1;
  const ExtraPaymentTable table = BiweeklyTable(loan);
  EXPECT_EQ(table(1), 438);
  EXPECT_EQ(table(2), 0);
  // Due on the 29th: one half-payment in December. The half missing is
  // carried, not posted as a negative, until a month of three debits makes it up.
  loan.next.Day = 29;
  const ExtraPaymentTable late = BiweeklyTable(loan);
  // December alone stands at 43879 - 87757 = -43878 cents. The two debits of each following month
  // gain only one cent on the payment, so nothing can be posted yet.
  for (int month = 1; month <= 4; ++month) EXPECT_EQ(late(month), 0) << month;
  // A due day past the month's end: the first debit on the month's last day.
  const StrategyLoan february{1000, 12, {2027, 2, 31}, {}, 0, {}};
  EXPECT_EQ(BiweeklyDebits(february, 1).front(), (PaymentDate{2027, 2, 28}));
}

// Due days early, in the middle and late in the month, from months of every
// length and across a leap day; a payment large enough that a month's extra
// passes 32767 is among them.
TEST(PaymentStrategies, BiweeklyPostsWhatALenderWould) {
  // The third loan's payment is about 149,000 a month, so one extra half-payment is already more
  // than twice what an entry can hold. It exercises both the cut and the carrying over.
  const testing::TypedLoan loans[] = {
      {.balance = 100000, .rate = 10, .term = 360, .extra = 0},
      {.balance = 185000, .rate = 2.875, .term = 180, .extra = 0},
      {.balance = 20000000, .rate = 6.5, .term = 240, .extra = 0},
  };
  for (const testing::TypedLoan& base : loans) {
    for (const int16_t day : {1, 15, 28, 30, 31}) {
      for (const int16_t month : {1, 2, 4, 12}) {
        testing::TypedLoan loan = base;
        loan.day = day;
        loan.month = month;
        loan.year = 2027;
        SCOPED_TRACE(std::to_string(loan.balance) + " due " + std::to_string(month) + "/" +
                     std::to_string(day));
        const std::unique_ptr<LoanPlan> model = testing::PlanOf(testing::EnteredTerms(loan));
        const Plainly plainly{*model};
        // Compares the table on its own first, so that a wrong calendar shows up apart from a
        // wrong payoff or rate of return in the row.
        EXPECT_EQ(AsVector(BiweeklyTable(StrategyLoanOf(*model))), plainly.Biweekly());
        const std::vector<StrategyRow> rows = CompareStrategies(*model, {}, 8);
        const StrategyRow& row = RowOf(rows, Strategy::Biweekly);
        ASSERT_TRUE(row.reachable);
        EXPECT_LT(row.built.payoffMonth, model->traditionalPayoffMonth);
        EXPECT_GT(row.built.totalExtra, 0);
        EXPECT_TRUE(row.built.equivalentRateOfReturn.has_value());
      }
    }
  }
}

// At the largest balance every strategy's arithmetic stays exact (UBSan
// watches the biweekly cents): the biweekly plan ends sooner, its figures
// positive, over the shortest and the longest term.
TEST(PaymentStrategies, TheLargestBalanceKeepsTheBiweeklyFiguresSound) {
  for (const int16_t term : {1, 2, 480}) {
    SCOPED_TRACE(term);
    const testing::TypedLoan loan{
        .balance = kLargestBalance, .rate = 20, .term = term, .day = 1, .extra = 0};
    const std::unique_ptr<LoanPlan> model = testing::PlanOf(testing::EnteredTerms(loan));
    ASSERT_GE(model->scheduleLength, 1);
    const std::vector<StrategyRow> rows = CompareStrategies(*model, {}, 8);
    const StrategyRow& row = RowOf(rows, Strategy::Biweekly);
    ASSERT_TRUE(row.reachable);
    // Equality must be allowed: a loan of one month cannot be paid off any sooner than month 1.
    EXPECT_LE(row.built.payoffMonth, model->traditionalPayoffMonth);
    EXPECT_GE(row.built.totalExtra, 0);
    EXPECT_GE(row.built.interestSaved, 0);
    // A sum that overflowed or was cut to 16 bits could turn up as a negative extra, so every
    // month is looked at.
    for (int month = 1; month <= MaxScheduleMonths; ++month) ASSERT_GE(row.table(month), 0);
  }
}

// The row for the plan as entered must repeat the summary's figures bit for bit, hence equality
// rather than a tolerance. Both sides have to be given the same investment rate, here 8.
TEST(PaymentStrategies, CurrentRowIsTheSummary) {
  for (const StrategyCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<LoanPlan> model = Entered(c);
    const SavingsFigures summary = SavingsAnalysis(*model, 8);
    const std::vector<StrategyRow> rows = CompareStrategies(*model, {}, 8);
    const StrategyRow& row = RowOf(rows, Strategy::Current);
    const LoanPlan& record = *model;
    EXPECT_EQ(row.built.totalExtra, record.totalOptionalExtra);
    EXPECT_EQ(row.built.payoffMonth, record.optionalPayoffMonth);
    EXPECT_EQ(row.built.interestSaved,
              record.totalTraditionalInterest - record.totalOptionalInterest);
    EXPECT_EQ(row.built.payoffGap, model->payoffGap);
    EXPECT_EQ(row.built.presentValue, summary.presentValue);
    EXPECT_EQ(row.built.equivalentRateOfReturn, summary.equivalentRateOfReturn);
    // The regular extra is reported even where lump sums are entered over it.
    EXPECT_EQ(row.levelExtra, std::optional<int16_t>(c.terms.extra));
  }
}

TEST(PaymentStrategies, GoalsFindTheSmallestAmountThatMeetsThem) {
  for (const StrategyCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<LoanPlan> model = Entered(c);
    const Plainly plainly{*model};
    const PaymentDate& traditionalEnd = model->paymentDates(model->traditionalPayoffMonth);
    // Ten years before the traditional plan ends, and half its interest.
    const CalendarMonth payoffBy{static_cast<int16_t>(traditionalEnd.Year - 10),
                                 traditionalEnd.Month};
    const double traditional = plainly.TraditionalInterest();
    // Rounded to a whole dollar, as a goal would be typed.
    const double saving = std::round(traditional / 2);
    const std::vector<StrategyRow> rows =
        CompareStrategies(*model, {std::nullopt, payoffBy, saving}, 8);
    // The two goals add one row each to the five; the thirteenth payment month left open takes
    // none away.
    ASSERT_EQ(rows.size(), 7u);

    const StrategyRow& payoff = RowOf(rows, Strategy::TargetPayoff);
    ASSERT_TRUE(payoff.reachable);
    ASSERT_TRUE(payoff.levelExtra);
    // Builds the plain plan for a level amount and asks whether its payoff month is no later than
    // the goal.
    const auto paysOffBy = [&](int16_t amount) {
      const auto [year, month] = plainly.CalendarOf(plainly.Build(plainly.LevelOf(amount)).month);
      return CalendarMonth{static_cast<int16_t>(year), static_cast<int16_t>(month)} <= payoffBy;
    };
    EXPECT_TRUE(paysOffBy(*payoff.levelExtra));
    // An amount of 0 is the least there is, so there is no smaller one to try.
    if (*payoff.levelExtra > 0) {
      EXPECT_FALSE(paysOffBy(static_cast<int16_t>(*payoff.levelExtra - 1)));
    }
    // Lump sums keep their entered amounts here too; the amount found fills only the other months.
    EXPECT_EQ(AsVector(payoff.table), plainly.LevelOf(*payoff.levelExtra));

    const StrategyRow& saved = RowOf(rows, Strategy::TargetSaving);
    ASSERT_TRUE(saved.reachable);
    ASSERT_TRUE(saved.levelExtra);
    // The saving is rounded to cents before the comparison, or binary noise could make an amount
    // that just meets the goal seem to miss it.
    const auto saves = [&](int16_t amount) {
      const double interest = plainly.Build(plainly.LevelOf(amount)).interest;
      return std::round((traditional - interest) * 100) / 100 >= saving;
    };
    EXPECT_TRUE(saves(*saved.levelExtra));
    // Also makes sure that the amount one dollar lower, tried next, is not negative.
    EXPECT_GT(*saved.levelExtra, 0);
    EXPECT_FALSE(saves(static_cast<int16_t>(*saved.levelExtra - 1)));
  }
}

// A payoff date after the loan's own end and a saving of 0 are met without paying more. The answer
// must then be an amount of 0, not an empty one, which stands for a goal out of reach.
TEST(PaymentStrategies, AGoalAlreadyMetNeedsNoExtra) {
  const std::unique_ptr<LoanPlan> model = testing::EnterLoan();
  const std::vector<StrategyRow> rows =
      CompareStrategies(*model, {std::nullopt, CalendarMonth{2030, 1}, 0.0}, 8);
  EXPECT_EQ(RowOf(rows, Strategy::TargetPayoff).levelExtra, std::optional<int16_t>(0));
  EXPECT_EQ(RowOf(rows, Strategy::TargetSaving).levelExtra, std::optional<int16_t>(0));
}

TEST(PaymentStrategies, AGoalNoAmountMeetsIsNotReachable) {
  const std::unique_ptr<LoanPlan> model = testing::EnterLoan();
  // Before the first payment, and more interest than the loan ever charges.
  const std::vector<StrategyRow> rows =
      CompareStrategies(*model, {std::nullopt, CalendarMonth{1995, 11}, 300000.0}, 8);
  // Both goals must still have a row, marked as not reachable and without an amount.
  for (Strategy goal : {Strategy::TargetPayoff, Strategy::TargetSaving}) {
    const StrategyRow& row = RowOf(rows, goal);
    EXPECT_FALSE(row.reachable) << StrategyName(goal);
    EXPECT_FALSE(row.levelExtra) << StrategyName(goal);
  }
}

TEST(PaymentStrategies, TheComparisonBuildsAtMostFortyTables) {
  const std::unique_ptr<LoanPlan> model = testing::EnterLoan();
  int builds = 0;
  // This form takes the function that builds a table, so the test can count each build, those made
  // while searching for a goal included.
  CompareStrategies(StrategyLoanOf(*model), {std::nullopt, CalendarMonth{2010, 6}, 50000.0},
                    [&](const ExtraPaymentTable& table) {
                      ++builds;
                      return BuildStrategy(*model, table, 8);
                    });
  // Halving the range 0 to 32767 takes at most 16 tries a goal, so two goals and five strategies
  // come to 37. Trying amounts one by one would go far beyond the limit.
  EXPECT_LE(builds, 40);
}

}  // namespace
}  // namespace prepay
