#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "compute/loan_rules.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"
#include "model/strategy_goals.h"

namespace prepay {

// Ways to pay a loan off early, each one a month table of extras.
enum class Strategy {
  Current,
  None,
  OneTwelfth,
  Thirteenth,
  Biweekly,
  TargetPayoff,
  TargetSaving,
  // After a recast month: the payment solved again, or kept as it is.
  Recast,
  KeepPayment
};

// A way's names, all in one place: its key in the export ("one_twelfth"), its
// title in the comparison on the screen and the printer ("One twelfth"), and
// its name for the home owner in the client edition ("One twelfth more each
// month"; empty for the 13th payment and the goals, which the client edition
// names with their month or amount).
struct StrategyNames {
  std::string_view key;
  std::string_view title;
  std::string_view forOwner;
};
const StrategyNames& NamesOf(Strategy strategy);
// The export's key: NamesOf(strategy).key.
std::string_view StrategyName(Strategy strategy);

// The loan the tables are made for: the level payment P, the term, the next
// payment's date, the month table as entered, its level amount and its lump
// sums (LumpSums).
struct StrategyLoan {
  double levelPayment = 0;
  int16_t termMonths = 0;
  PaymentDate next;
  ExtraPaymentTable entered;
  int16_t levelAmount = 0;
  std::vector<LumpSum> lumpSums;
};

// The loan of a plan as the strategies see it.
StrategyLoan StrategyLoanOf(const LoanPlan& plan);

// Each strategy's month table: the lump-sum months keep their entered amounts,
// every other month of the term gets the strategy's whole dollars (stored as
// the table stores them), the months after the term get nothing. `none` is
// empty throughout; `current` is the entered table.
ExtraPaymentTable LevelStrategyTable(const StrategyLoan& loan, int16_t amount);
ExtraPaymentTable OneTwelfthTable(const StrategyLoan& loan);
ExtraPaymentTable ThirteenthTable(const StrategyLoan& loan, int16_t calendarMonth);
// A debit of h = P / 2 rounded up to the cent every 14 days from the next
// payment date (a due day past the month's end falls on its last day), posted
// as a lender would: month m gets E(m) = max(0, floor((S(m) - 100 x (E(1) + ...
// + E(m-1))) / 100)) whole dollars, S(m) = D(m) x h - m x P in cents, D(m) the
// debits dated in the calendar months of schedule months 1..m. A shortfall is
// carried, never posted as a negative; the cents (and anything above 32767 a
// month) wait for a later month.
ExtraPaymentTable BiweeklyTable(const StrategyLoan& loan);
// The debit dates of the biweekly plan that fall in the calendar months of
// schedule months 1..months, as real calendar dates.
std::vector<PaymentDate> BiweeklyDebits(const StrategyLoan& loan, int months);
double BiweeklyDebit(double levelPayment);
// The entered table through the recast month and only the lump sums after it:
// the extras of both the recast and the kept payment.
ExtraPaymentTable RecastTable(const StrategyLoan& loan, int recastMonth);

// What building one month table gave.
struct BuiltStrategy {
  // The table's whole dollars through the payoff, as the comparison's screen
  // and printout show them, and the extras paid to the cent (ExtraPaid).
  double totalExtra = 0;
  double totalExtraPaid = 0;
  int16_t payoffMonth = 0;
  PaymentDate payoffDate;
  PayoffGap payoffGap;
  double interestSaved = 0;
  double presentValue = 0;
  std::optional<double> equivalentRateOfReturn;
  // How the mortgage insurance ends in this plan, when it is modelled.
  std::optional<InsuranceEnd> insurance;
  // The balance after each payment, months 1..payoffMonth, for the client
  // edition's chart.
  std::vector<double> balances;
};

// What a recast changes: the new level payment, how much less it is, the
// lender's fee and the months the drop takes to repay it (none without a drop).
struct RecastFigures {
  double newPayment = 0;
  double paymentDrop = 0;
  double fee = 0;
  std::optional<int16_t> feePaybackMonths;
};

// Runs one month table through the schedule builder and the savings analysis;
// none when the table does not build.
using StrategyBuilder = std::function<std::optional<BuiltStrategy>(const ExtraPaymentTable&)>;

// One row of the comparison.
struct StrategyRow {
  Strategy strategy = Strategy::Current;
  // A goal that no amount up to 32767 meets (or a table that does not build).
  bool reachable = true;
  // The amount of every month without a lump sum, for the strategies that
  // have one amount.
  std::optional<int16_t> levelExtra;
  BuiltStrategy built;
  ExtraPaymentTable table;
  // The recast rows only.
  std::optional<RecastFigures> recast;
};

// The smallest whole-dollar level amount from 0 to 32767 whose table meets the
// goal, by bisection (the goals are monotone in it for extras that are not
// negative); none when 32767 misses. Gives the row of that amount.
StrategyRow SmallestLevelMeeting(const StrategyLoan& loan, Strategy goal,
                                 const StrategyBuilder& build,
                                 const std::function<bool(const BuiltStrategy&)>& meets);

// Every strategy in order, the goals only when set.
std::vector<StrategyRow> CompareStrategies(const StrategyLoan& loan, const StrategyGoals& goals,
                                           const StrategyBuilder& build);

}  // namespace prepay
