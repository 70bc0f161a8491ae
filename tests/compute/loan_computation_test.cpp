#include "compute/loan_computation.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/loan.h"

namespace prepay {
namespace {

using testing::EnteredTerms;

// Terms of every kind the computation meets: plain, with payments made and a
// balance typed on its own, lump sums above and below zero, one cut in the
// payoff month, an investment rate, and terms it refuses.
std::vector<LoanTerms> TermsOfEveryKind() {
  std::vector<LoanTerms> all;
  all.push_back(EnteredTerms());
  LoanTerms made =
      EnteredTerms({.balance = 87500, .rate = 7.125, .term = 180, .paymentsMade = 12, .extra = 75});
  made.outstandingBalance = 80000;
  made.outstandingBalanceEntered = true;
  made.investmentRate = 8;
  all.push_back(made);
  LoanTerms lumps = EnteredTerms({.extra = 0});
  lumps.extraPayments(3) = 5000;
  lumps.extraPayments(40) = -20;
  lumps.extraPayments(200) = 32767;
  all.push_back(lumps);
  LoanTerms refused = EnteredTerms();
  refused.outstandingBalance = 1e9;
  all.push_back(refused);
  return all;
}

TEST(ComputeLoan, LeavesItsTermsUntouched) {
  for (const LoanTerms& entered : TermsOfEveryKind()) {
    const auto terms = std::make_unique<LoanTerms>(entered);
    const auto before = std::make_unique<LoanTerms>(*terms);
    const auto plan = std::make_unique<Result<LoanPlan>>(ComputeLoan(*terms));
    EXPECT_TRUE(*terms == *before) << terms->outstandingBalance;
    if (plan->ok()) {
      EXPECT_TRUE((*plan)->terms == *before) << "the plan holds the terms it was computed from";
    }
  }
}

TEST(ComputeLoan, TheSameTermsGiveTheSamePlan) {
  for (const LoanTerms& terms : TermsOfEveryKind()) {
    const auto first = std::make_unique<Result<LoanPlan>>(ComputeLoan(terms));
    const auto second = std::make_unique<Result<LoanPlan>>(ComputeLoan(terms));
    ASSERT_EQ(first->ok(), second->ok());
    if (first->ok()) {
      EXPECT_TRUE(first->value() == second->value()) << terms.outstandingBalance;
    } else {
      EXPECT_EQ(first->error().message, second->error().message);
    }
  }
}

// The cut of the payoff month lives in the plan: the terms keep the amount
// entered, so computing again from them cuts it again the same way.
TEST(ComputeLoan, ThePayoffMonthIsCutInThePlanOnly) {
  const auto plan = testing::PlanOf(EnteredTerms());  // 100 extra every month
  ASSERT_EQ(plan->optionalPayoffMonth, 231);
  EXPECT_EQ(plan->extraPayments(231), 0);  // the level payment alone finishes it
  EXPECT_EQ(plan->terms.extraPayments(231), 100);
  EXPECT_TRUE(*testing::PlanOf(plan->terms) == *plan);
}

TEST(ComputeLoan, TermsThatDoNotPayOffWithinTheTablesAreRefusedWithTheReason) {
  LoanTerms terms = EnteredTerms();
  terms.outstandingBalance = 1e9;
  const auto plan = std::make_unique<Result<LoanPlan>>(ComputeLoan(terms));
  ASSERT_FALSE(plan->ok());
  EXPECT_EQ(plan->error().message, "the payments do not pay off the loan within 600 months");
}

}  // namespace
}  // namespace prepay
