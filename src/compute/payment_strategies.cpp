/*
 * Turns each payment strategy into a month table of whole-dollar extras and compares the plans
 * built from them. StrategyLoanOf gathers what the tables need from a finished plan. Each table
 * goes to the caller's build function, which gives the resulting plan or nothing, and
 * CompareStrategies collects one row per strategy. Goals are met by searching for the smallest
 * level amount that works. Lump sums already entered are kept in every table but the one without
 * extras.
 */
#include "compute/payment_strategies.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "model/money.h"
#include "model/numeric.h"

namespace prepay {
namespace {

// A month of the table holds at most this many whole dollars; more waits.
constexpr long long kLargestMonthExtra = std::numeric_limits<int16_t>::max();

// The payment halved, rounded up to the cent.
long long HalfPaymentCents(double levelPayment) {
  // Adding one cent before the integer division rounds an odd amount up: 1500.25 is 150025 cents
  // and halves to 750.13. Two halves therefore never fall short of the payment.
  return (std::llround(levelPayment * 100) + 1) / 2;
}

int LastTermMonth(const StrategyLoan& loan) {
  // Keeps month numbers inside the table; a term of 0 or less gives no months at all.
  return std::clamp<int>(loan.termMonths, 0, MaxScheduleMonths);
}

CalendarMonth CalendarMonthOf(const StrategyLoan& loan, int month) {
  return MonthOf(ScheduleMonthDate(loan.next, month));
}

// A table that keeps the lump sums and gives every other month of the term
// what amountOf says.
template <typename AmountOf>
ExtraPaymentTable StrategyTable(const StrategyLoan& loan, AmountOf amountOf) {
  ExtraPaymentTable table;
  for (int month = 1; month <= LastTermMonth(loan); ++month) table(month) = amountOf(month);
  // Written after the strategy's own amounts, so a lump sum replaces the amount of its month and
  // is not added to it.
  for (const LumpSum& lump : loan.lumpSums) table(lump.month) = lump.amount;
  return table;
}

}  // namespace

const StrategyNames& NamesOf(Strategy strategy) {
  // In the order of Strategy.
  static constexpr StrategyNames kNames[] = {
      {"current", "Current", "Your plan"},
      {"none", "None", "No extra payments"},
      {"one_twelfth", "One twelfth", "One twelfth more each month"},
      {"thirteenth", "Thirteenth", ""},
      {"biweekly", "Biweekly", "Every two weeks"},
      {"target_payoff", "Payoff goal", ""},
      {"target_saving", "Saving goal", ""},
      {"recast", "Recast", "Recast the loan"},
      {"keep_payment", "No recast", "Keep the payment"},
  };
  // Fails to compile when a strategy is added after the last one without its names. It compares
  // counts only, so the order of the rows must still be kept by hand.
  static_assert(std::size(kNames) == static_cast<std::size_t>(Strategy::KeepPayment) + 1);
  return kNames[static_cast<std::size_t>(strategy)];
}

std::string_view StrategyName(Strategy strategy) {
  return NamesOf(strategy).key;
}

StrategyLoan StrategyLoanOf(const LoanPlan& plan) {
  const LoanTerms& terms = plan.terms;
  return {plan.monthlyPayment,
          terms.termMonths,
          plan.nextPayment(),
          terms.extraPayments,
          LevelExtraDollars(terms.optionalExtraPayment),
          LumpSums(terms.extraPayments, terms.optionalExtraPayment, terms.termMonths)};
}

ExtraPaymentTable LevelStrategyTable(const StrategyLoan& loan, int16_t amount) {
  return StrategyTable(loan, [amount](int) { return amount; });
}

ExtraPaymentTable OneTwelfthTable(const StrategyLoan& loan) {
  return LevelStrategyTable(loan, StoreInt16(loan.levelPayment / 12));
}

ExtraPaymentTable ThirteenthTable(const StrategyLoan& loan, int16_t calendarMonth) {
  const int16_t payment = StoreInt16(loan.levelPayment);
  // The payment is rounded to whole dollars and put in each month of the term that falls in the
  // chosen calendar month, so 1500.25 adds 1500 once a year.
  return StrategyTable(loan, [&](int month) {
    return CalendarMonthOf(loan, month).Month == calendarMonth ? payment : int16_t{0};
  });
}

double BiweeklyDebit(double levelPayment) {
  return static_cast<double>(HalfPaymentCents(levelPayment)) / 100;
}

std::vector<PaymentDate> BiweeklyDebits(const StrategyLoan& loan, int months) {
  std::vector<PaymentDate> debits;
  if (months < 1)
    return debits;
  const CalendarMonth end = CalendarMonthOf(loan, months);
  const PaymentDate next = loan.next;
  // A day below 1 is taken as the 1st. The comparison is by month, so the debits after the last
  // payment's due day still count if they fall in its month.
  for (PaymentDate date = CalendarDate({next.Year, next.Month, std::max<int16_t>(next.Day, 1)});
       MonthOf(date) <= end; date = DaysAfter(date, 14))
    debits.push_back(date);
  return debits;
}

ExtraPaymentTable BiweeklyTable(const StrategyLoan& loan) {
  const int months = LastTermMonth(loan);
  const CalendarMonth first = CalendarMonthOf(loan, 1);
  // One entry more than there are months, so that the index is the schedule month itself; entry 0
  // stays unused.
  std::vector<long long> debitsIn(static_cast<std::size_t>(months) + 1, 0);
  for (const PaymentDate& debit : BiweeklyDebits(loan, months))
    ++debitsIn[static_cast<std::size_t>(MonthsBetween(first, MonthOf(debit))) + 1];
  // In exact cents: the loan rules' largest balance keeps every product far
  // inside 64 bits.
  const long long halfCents = HalfPaymentCents(loan.levelPayment);
  const long long paymentCents = std::llround(loan.levelPayment * 100);
  std::vector<int16_t> posted(static_cast<std::size_t>(months) + 1, 0);
  long long debits = 0;
  long long postedCents = 0;
  for (int month = 1; month <= months; ++month) {
    // For a payment of 1500.00 due on the 1st of a 31-day month, debits fall on the 1st, 15th and
    // 29th: three halves of 750 less one payment leave 750 dollars to post. Two debits in the next
    // month then leave 0, because the 750 already posted is subtracted.
    debits += debitsIn[static_cast<std::size_t>(month)];
    // Debited so far less the payments due so far and the extras posted: a
    // shortfall waits for the debits to catch up, the odd cents for a dollar.
    const long long waiting = debits * halfCents - month * paymentCents - postedCents;
    // A shortfall posts 0. Whatever the limit or the rounding down to dollars holds back stays in
    // the running sum for a later month, since only the posted dollars are subtracted.
    const long long dollars = std::clamp<long long>(waiting / 100, 0, kLargestMonthExtra);
    posted[static_cast<std::size_t>(month)] = static_cast<int16_t>(dollars);
    postedCents += dollars * 100;
  }
  return StrategyTable(loan, [&](int month) { return posted[static_cast<std::size_t>(month)]; });
}

ExtraPaymentTable RecastTable(const StrategyLoan& loan, int recastMonth) {
  ExtraPaymentTable table;
  // Up to the recast month the table is copied as entered, level amounts and lump sums alike.
  // After it only the lump sums remain, so the level extra stops with the recast.
  for (int month = 1; month <= std::min(recastMonth, LastTermMonth(loan)); ++month)
    table(month) = loan.entered(month);
  for (const LumpSum& lump : loan.lumpSums) {
    if (lump.month > recastMonth)
      table(lump.month) = lump.amount;
  }
  return table;
}

// A binary search over 0 to 32767 dollars, taking at most 16 builds. It relies on the goal staying
// met as the amount grows; if a larger amount could miss a goal that a smaller one meets, the
// result need not be the smallest.
StrategyRow SmallestLevelMeeting(const StrategyLoan& loan, Strategy goal,
                                 const StrategyBuilder& build,
                                 const std::function<bool(const BuiltStrategy&)>& meets) {
  StrategyRow found{goal, false, std::nullopt, {}, {}, std::nullopt};
  // The first amount known to meet the goal, or one past the last amount.
  int low = 0;
  // One past the largest amount, so that 32767 is tried too. The middle is always below it, which
  // keeps the cast within 16 bits.
  int high = 32768;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    const auto amount = static_cast<int16_t>(middle);
    ExtraPaymentTable table = LevelStrategyTable(loan, amount);
    const std::optional<BuiltStrategy> built = build(table);
    // An amount whose plan cannot be built counts as missing the goal, and the search goes on with
    // larger ones.
    if (built && meets(*built)) {
      high = middle;
      // Each success is smaller than the one before, so the last one stored is the answer. Without
      // any success the row keeps its starting state, with no amount.
      found = {goal, true, amount, *built, std::move(table), std::nullopt};
    } else {
      low = middle + 1;
    }
  }
  return found;
}

std::vector<StrategyRow> CompareStrategies(const StrategyLoan& loan, const StrategyGoals& goals,
                                           const StrategyBuilder& build) {
  std::vector<StrategyRow> rows;
  const auto add = [&](Strategy strategy, std::optional<int16_t> level, ExtraPaymentTable table) {
    // Built before the table is moved into the row. A strategy that cannot be built still gets its
    // row, with an empty result, so the order of the rows does not depend on success.
    const std::optional<BuiltStrategy> built = build(table);
    rows.push_back({strategy, built.has_value(), level, built.value_or(BuiltStrategy{}),
                    std::move(table), std::nullopt});
  };
  add(Strategy::Current, loan.levelAmount, loan.entered);
  add(Strategy::None, int16_t{0}, ExtraPaymentTable{});
  add(Strategy::OneTwelfth, StoreInt16(loan.levelPayment / 12), OneTwelfthTable(loan));
  // Without a chosen month, the 13th payment falls in the calendar month of the next payment.
  add(Strategy::Thirteenth, std::nullopt,
      ThirteenthTable(loan, goals.thirteenthMonth.value_or(loan.next.Month)));
  add(Strategy::Biweekly, std::nullopt, BiweeklyTable(loan));
  // A goal adds a row only when it is set, so the list holds five to seven rows and the goals'
  // rows have no fixed position.
  if (goals.targetPayoff) {
    const CalendarMonth target = *goals.targetPayoff;
    rows.push_back(SmallestLevelMeeting(
        loan, Strategy::TargetPayoff, build,
        [target](const BuiltStrategy& built) { return MonthOf(built.payoffDate) <= target; }));
  }
  if (goals.targetSaving) {
    const double target = *goals.targetSaving;
    rows.push_back(SmallestLevelMeeting(loan, Strategy::TargetSaving, build,
                                        [target](const BuiltStrategy& built) {
                                          // The saving as the reports show it.
                                          return Cents(built.interestSaved) >= target;
                                        }));
  }
  return rows;
}

}  // namespace prepay
