#include "compute/recast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compute/strategy_comparison.h"
#include "support/loan.h"

namespace prepay {
namespace {

// The reference loan with a lump sum of 20,000 in its 13th month (December 1996).
std::unique_ptr<LoanPlan> LumpSumLoan(CalendarMonth recastMonth, double fee = 0) {
  testing::TypedLoan loan;
  loan.extra = 0;
  LoanTerms terms = testing::EnteredTerms(loan);
  terms.extraPayments(13) = 20000;
  terms.lumpSumAnswer = "Y";
  terms.recast = {recastMonth, fee};
  return testing::PlanOf(terms);
}

const StrategyRow& RowOf(const std::vector<StrategyRow>& rows, Strategy strategy) {
  for (const StrategyRow& row : rows) {
    if (row.strategy == strategy)
      return row;
  }
  throw std::logic_error("no such row");
}

// The recast written out plainly: the balance after the recast month, the
// payment solved for it, and the months after it paid at that payment.
struct PlainRecast {
  int payoffMonth = 0;
  double interest = 0;
};
PlainRecast Plainly(const LoanPlan& plan, int recastMonth, double payment) {
  double balance = plan.terms.outstandingBalance;
  PlainRecast result;
  for (int month = 1; balance > 0; ++month) {
    const double interest = std::floor(balance * plan.terms.interestRate / 12 + 0.5) / 100;
    const double pay =
        (month > recastMonth ? payment : plan.monthlyPayment) + plan.terms.extraPayments(month);
    result.interest += interest;
    balance = balance + interest - pay;
    result.payoffMonth = month;
  }
  return result;
}

TEST(Recast, SolvesThePaymentAgainForWhatIsOwedOverTheMonthsLeft) {
  const std::unique_ptr<LoanPlan> plan = LumpSumLoan(CalendarMonth{1997, 4});
  const std::vector<StrategyRow> rows = CompareStrategies(*plan, {}, 5);
  const StrategyRow& recast = RowOf(rows, Strategy::Recast);
  ASSERT_TRUE(recast.reachable);
  ASSERT_TRUE(recast.recast);
  // 360 - 0 - 17 months left after month 17.
  LoanTerms left;
  left.originalBalance = plan->schedule(17).OptionalBalance;
  left.termMonths = 343;
  left.interestRate = 10;
  const double payment = LevelPayment(left).value();
  EXPECT_EQ(recast.recast->newPayment, payment);
  EXPECT_TRUE(testing::SameCents(recast.recast->paymentDrop, 877.57 - payment));
  const PlainRecast plainly = Plainly(*plan, 17, payment);
  EXPECT_EQ(recast.built.payoffMonth, plainly.payoffMonth);
  // The recast pays off with the traditional plan.
  EXPECT_EQ(recast.built.payoffMonth, plan->traditionalPayoffMonth);
  EXPECT_NEAR(recast.built.interestSaved, plan->totalTraditionalInterest - plainly.interest, 1e-6);
}

TEST(Recast, KeepingThePaymentSavesMostAndNoExtraLeast) {
  const std::unique_ptr<LoanPlan> plan = LumpSumLoan(CalendarMonth{1997, 1});
  const std::vector<StrategyRow> rows = CompareStrategies(*plan, {}, 5);
  const StrategyRow& recast = RowOf(rows, Strategy::Recast);
  const StrategyRow& kept = RowOf(rows, Strategy::KeepPayment);
  const StrategyRow& none = RowOf(rows, Strategy::None);
  // Interest paid: kept <= recast <= none.
  EXPECT_GE(kept.built.interestSaved, recast.built.interestSaved);
  EXPECT_GE(recast.built.interestSaved, none.built.interestSaved);
  EXPECT_GT(recast.built.interestSaved, 0);
  EXPECT_EQ(kept.recast->newPayment, plan->monthlyPayment);
  EXPECT_EQ(kept.recast->paymentDrop, 0);
  EXPECT_EQ(kept.recast->feePaybackMonths, std::nullopt);
  // Keeping the payment is the entered plan itself here.
  EXPECT_EQ(kept.built.payoffMonth, plan->optionalPayoffMonth);
}

TEST(Recast, TheFeeIsRepaidInTheMonthsOfTheDropRoundedUp) {
  EXPECT_EQ(FeePaybackMonths(250, 62.50), 4);
  EXPECT_EQ(FeePaybackMonths(250, 62.49), 5);
  EXPECT_EQ(FeePaybackMonths(0, 10), 0);
  EXPECT_EQ(FeePaybackMonths(250, 0), std::nullopt);
  EXPECT_EQ(FeePaybackMonths(250, -3), std::nullopt);
  const std::unique_ptr<LoanPlan> plan = LumpSumLoan(CalendarMonth{1997, 1}, 500);
  const std::vector<StrategyRow> rows = CompareStrategies(*plan, {}, 5);
  const StrategyRow& recast = RowOf(rows, Strategy::Recast);
  EXPECT_EQ(recast.recast->fee, 500);
  const long long drop = std::llround(recast.recast->paymentDrop * 100);
  EXPECT_EQ(*recast.recast->feePaybackMonths, (50000 + drop - 1) / drop);
}

TEST(Recast, TheMonthMustLeaveSomethingOwedAndAMonthToPay) {
  testing::TypedLoan loan;
  loan.term = 24;
  loan.extra = 0;
  const std::unique_ptr<LoanPlan> plan = testing::EnterLoan(loan);
  // December 1995 is month 1; the term's last month is November 1997.
  const auto month = [](int16_t year, int16_t m) { return CalendarMonth{year, m}; };
  EXPECT_EQ(CheckRecast(*plan, month(1995, 11)), RecastCheck::OutsidePlan);
  EXPECT_EQ(CheckRecast(*plan, month(1995, 12)), RecastCheck::Accepted);
  // The last month allowed leaves one month to pay.
  EXPECT_EQ(CheckRecast(*plan, month(1997, 10)), RecastCheck::Accepted);
  // The payment rounded down leaves cents for a 25th month.
  ASSERT_EQ(plan->optionalPayoffMonth, 25);
  EXPECT_EQ(CheckRecast(*plan, month(1997, 11)), RecastCheck::NoMonthLeft);
  EXPECT_EQ(CheckRecast(*plan, month(1997, 12)), RecastCheck::OutsidePlan);

  LoanTerms terms = plan->terms;
  terms.recast.month = month(1997, 10);
  const std::unique_ptr<LoanPlan> last = testing::PlanOf(terms);
  const std::vector<StrategyRow> lastRows = CompareStrategies(*last, {}, 5);
  const StrategyRow& recast = RowOf(lastRows, Strategy::Recast);
  ASSERT_TRUE(recast.reachable);
  // One month left: the new payment is what is owed with its interest.
  const double owed = last->schedule(23).OptionalBalance;
  EXPECT_TRUE(
      testing::SameCents(recast.recast->newPayment, owed + std::floor(owed * 10 / 12 + 0.5) / 100));
  EXPECT_EQ(recast.built.payoffMonth, last->traditionalPayoffMonth);

  // A plan paid off early by a lump sum cannot be recast after its payoff.
  for (int lump = 5; lump <= 7; ++lump) terms.extraPayments(lump) = 30000;
  const std::unique_ptr<LoanPlan> early = testing::PlanOf(terms);
  EXPECT_EQ(CheckRecast(*early, month(1996, 10)), RecastCheck::AfterPayoff);
  const std::vector<StrategyRow> rows = CompareStrategies(*early, {}, 5);
  EXPECT_FALSE(RowOf(rows, Strategy::Recast).reachable);
  EXPECT_FALSE(RowOf(rows, Strategy::KeepPayment).reachable);
}

TEST(Recast, NoRowsWithoutARecastMonth) {
  const std::unique_ptr<LoanPlan> plan = testing::EnterLoan();
  for (const StrategyRow& row : CompareStrategies(*plan, {}, 5)) EXPECT_FALSE(row.recast);
}

}  // namespace
}  // namespace prepay

namespace prepay {
namespace {

TEST(Recast, TakenAsThePlanTheOptionalPlanIsTheRecastRow) {
  const std::unique_ptr<LoanPlan> plan = LumpSumLoan(CalendarMonth{1997, 4}, 300);
  const std::vector<StrategyRow> rows = CompareStrategies(*plan, {}, 5);
  const StrategyRow& recast = RowOf(rows, Strategy::Recast);
  LoanTerms terms = TermsWithStrategy(plan->terms, recast);
  EXPECT_TRUE(terms.recast.taken);
  const std::unique_ptr<LoanPlan> taken = testing::PlanOf(terms);
  ASSERT_TRUE(taken->recast);
  EXPECT_EQ(taken->recast->afterMonth, 17);
  EXPECT_EQ(taken->recast->payment, recast.recast->newPayment);
  EXPECT_EQ(taken->monthlyPayment, plan->monthlyPayment);
  EXPECT_EQ(taken->optionalPayoffMonth, recast.built.payoffMonth);
  EXPECT_NEAR(taken->totalTraditionalInterest - taken->totalOptionalInterest,
              recast.built.interestSaved, 1e-6);
  EXPECT_TRUE(testing::SameCents(taken->schedule(18).OptionalPayment, recast.recast->newPayment));
  // The client's row is the recast one; the recast rows stay as they were.
  const std::vector<StrategyRow> again = CompareStrategies(*taken, {}, 5);
  EXPECT_EQ(again.front().built.payoffMonth, recast.built.payoffMonth);
  EXPECT_EQ(RowOf(again, Strategy::Recast).recast->newPayment, recast.recast->newPayment);
  // Another row taken leaves the recast.
  EXPECT_FALSE(TermsWithStrategy(terms, RowOf(again, Strategy::KeepPayment)).recast.taken);
  EXPECT_FALSE(testing::PlanOf(TermsWithStrategy(terms, again[1]))->recast);
}

}  // namespace
}  // namespace prepay
