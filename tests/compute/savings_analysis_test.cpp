/*
 * Tries the savings figures where their formulas could divide by zero, run past the end of the
 * loan or have nothing to measure. Each test builds a plan with EnterLoan or PlanOf and passes it
 * on with an investment rate in percent. A missing rate of return is an empty optional, while the
 * other figures fall back to zero.
 */
#include "compute/savings_analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/loan.h"

namespace prepay {
namespace {

using testing::EnterLoan;
using testing::SameCents;
using testing::TypedLoan;

TEST(SavingsAnalysis, AZeroInvestmentRateTakesThePresentValuesLimit) {
  const auto model = EnterLoan();
  // The annuity formula divides by the rate, so zero needs the limit, which is the plain sum of
  // the payments. 1e-18 is not zero, but 1 plus its monthly share is still exactly 1 in a double,
  // so a test for zero alone would not catch it.
  for (double rate : {0.0, 1e-18}) {
    const SavingsFigures f = SavingsAnalysis(*model, rate);
    EXPECT_TRUE(SameCents(f.presentValue, 130 * 877.57)) << rate;
    EXPECT_TRUE(SameCents(f.totalBenefit, 114084.10 + 69207.74)) << rate;
    EXPECT_TRUE(f.equivalentRateOfReturn.has_value()) << rate;
  }
}

TEST(SavingsAnalysis, NoExtrasGiveNoRateOfReturn) {
  const auto model = EnterLoan({.extra = 0});
  const SavingsFigures f = SavingsAnalysis(*model, 8);
  EXPECT_EQ(f.monthsRemainingAtOptionalPayoff, 0);
  EXPECT_EQ(f.presentValue, 0);
  EXPECT_EQ(f.totalAvailable, 0);
  EXPECT_EQ(f.totalBenefit, 0);
  EXPECT_EQ(f.paymentsEliminated, 0);
  EXPECT_FALSE(f.equivalentRateOfReturn.has_value());
}

TEST(SavingsAnalysis, AnExtraThatDoesNotShortenTheLoanGivesNoRateOfReturn) {
  prepay::LoanTerms terms = testing::EnteredTerms(
      {.balance = 10000.00, .rate = 4, .term = 12, .extra = 0});  // final payment 851.49
  // One extra of 1 merely makes the last payment smaller, so both plans still end in month 12. The
  // assertions below confirm that setup, without which the zeros would prove nothing.
  terms.extraPayments(1) = 1;
  const auto model = testing::PlanOf(terms);
  ASSERT_GT(model->scheduleLength, 0);
  ASSERT_EQ(model->optionalPayoffMonth, model->traditionalPayoffMonth);

  const SavingsFigures f = SavingsAnalysis(*model, 8);
  EXPECT_EQ(f.monthsRemainingAtOptionalPayoff, 0);
  EXPECT_EQ(f.presentValue, 0);
  EXPECT_EQ(f.totalAvailable, 0);
  EXPECT_FALSE(f.equivalentRateOfReturn.has_value());
}

TEST(SavingsAnalysis, AFirstYearWithoutExtrasEliminatesNoPayments) {
  prepay::LoanTerms terms = testing::EnteredTerms({.extra = 0});
  // The extras start right after the first year. The first-year figures must then be zero, yet the
  // loan is still shortened, so a rate of return exists.
  for (int month = 13; month <= 360; ++month) terms.extraPayments(month) = 100;
  const auto model = testing::PlanOf(terms);
  ASSERT_GT(model->scheduleLength, 0);
  const SavingsFigures f = SavingsAnalysis(*model, 8);
  EXPECT_EQ(f.firstYearExtra, 0);
  EXPECT_EQ(f.paymentsEliminated, 0);
  EXPECT_EQ(f.firstYearInterestSaving, 0);
  EXPECT_TRUE(f.equivalentRateOfReturn.has_value());
}

// The count starts at month 12 and must not run past the last traditional payment. In the first
// case 6,929 of extras exceeds the principal of the two months left, so the answer is 2. In the
// second the loan ends before month 12, so it is 0.
TEST(SavingsAnalysis, ThePaymentsEliminatedStopAtTheTraditionalPayoff) {
  const struct {
    const char* what;
    TypedLoan terms;
    double firstYearExtra;
    double eliminated;
  } cases[] = {
      // Paid off in month 4 with 929 of that month's 2,000; months 12 and 13, the last
      // two payments, are covered in full.
      {"extras above the principal left",
       {.balance = 10000.00, .rate = 4, .term = 13, .extra = 2000},
       3 * 2000 + 929,
       2},
      // Seven payments, the last one 0.03; extras are paid in months 1 to 5 only.
      {"a loan shorter than a year",
       {.balance = 10000.00, .rate = 4, .term = 6, .extra = 100},
       500,
       0},
  };
  for (const auto& c : cases) {
    const auto model = EnterLoan(c.terms);
    const SavingsFigures f = SavingsAnalysis(*model, 8);
    EXPECT_EQ(f.firstYearExtra, c.firstYearExtra) << c.what;
    EXPECT_EQ(f.paymentsEliminated, c.eliminated) << c.what;
    EXPECT_TRUE(std::isfinite(f.firstYearInterestSaving)) << c.what;
  }
}

TEST(SavingsAnalysis, AnOptionalPlanEndingLaterGivesANegativeGap) {
  // A negative extra underpays each month, so the optional plan outlasts the traditional one and
  // the months between them are negative.
  const auto model = EnterLoan({.balance = 10000.00, .rate = 4, .term = 12, .extra = -100});
  const LoanPlan& r = *model;
  const SavingsFigures f = SavingsAnalysis(*model, 8);
  EXPECT_EQ(f.monthsRemainingAtOptionalPayoff, r.traditionalPayoffMonth - r.optionalPayoffMonth);
  EXPECT_LT(f.presentValue, 0);
  EXPECT_TRUE(std::isfinite(f.totalBenefit));
  EXPECT_TRUE(std::isfinite(f.totalAvailable));
}

TEST(SavingsAnalysis, AModelWithoutASchedulegivesZeros) {
  prepay::LoanTerms terms = testing::EnteredTerms();
  // ComputeLoan refuses this balance, but PlanOf still returns a model to analyse. The investment
  // rate is passed through even then.
  terms.outstandingBalance = 1e9;
  ASSERT_FALSE(ComputeLoan(terms).ok());
  const auto model = testing::PlanOf(terms);
  const SavingsFigures f = SavingsAnalysis(*model, 8);
  EXPECT_EQ(f.investmentRate, 8);
  EXPECT_EQ(model->payoffGap.years, 0);
  EXPECT_EQ(f.presentValue, 0);
  EXPECT_EQ(f.totalBenefit, 0);
  EXPECT_FALSE(f.equivalentRateOfReturn.has_value());
}

TEST(SavingsAnalysis, FutureValueOfExtrasCompoundsUpToTheOptionalPayoff) {
  const auto model = EnterLoan();
  EXPECT_TRUE(SameCents(FutureValueOfExtras(*model, 0), 23000.00));
  // 230 extras of 100 at 12 % (1 % a month); month 231's adjusted extra is 0.
  const double annuity = 100 * (std::pow(1.01, 230) - 1) / 0.01 * 1.01;
  EXPECT_NEAR(FutureValueOfExtras(*model, 12), annuity, 1e-6);
}

}  // namespace
}  // namespace prepay
