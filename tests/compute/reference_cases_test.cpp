/*
 * Checks the loan calculations against fixed figures, from single steps up to whole results: one
 * month's interest, the solved payment, the rolled-forward balance, then the full schedule and the
 * savings drawn from it. The step tests pass literals or bare terms straight to the functions. The
 * last two tests build the reference loan through EnterLoan and compare many named figures at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compute/balance_roll_forward.h"
#include "compute/monthly_interest.h"
#include "compute/payment_solver.h"
#include "compute/savings_analysis.h"
#include "compute/schedule_builder.h"
#include "support/loan.h"

namespace prepay {
namespace {

using testing::EnterLoan;
using testing::SameCents;

// A reference figure and how many places it is known to.
struct Figure {
  std::string name;
  double actual;
  double expected;
  double tolerance = 1e-6;  // whole cents unless known only rounded
};

// EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run shows all the wrong
// figures. The name is streamed because failures here all report this same source line.
void ExpectFigures(const std::vector<Figure>& figures) {
  for (const Figure& f : figures) EXPECT_NEAR(f.actual, f.expected, f.tolerance) << f.name;
}

TEST(ReferenceCases, MonthlyInterestIsWholeCentsRoundedHalfUp) {
  const struct {
    double balance, rate, interest;
  } cases[] = {{100000.00, 10, 833.33},
               {99955.76, 10, 832.96},
               {-1000.00, 10, -8.33},
               {1002.00, 9, 7.52}};  // 752 / 100 exactly, not 752 * 0.01
  for (const auto& c : cases) {
    EXPECT_EQ(MonthlyInterest(c.balance, c.rate), c.interest) << c.balance;
  }
}

// LevelPayment returns an optional, so a refused loan fails the comparison instead of throwing.
// The payment is rounded to the cent, which may leave a remainder at the end of the term. With a
// term of 1 it is the balance plus one month's interest: 100,000 + 833.33.
TEST(ReferenceCases, SolvedPayments) {
  const struct {
    double balance, rate;
    int16_t term;
    double payment;
  } cases[] = {{100000.00, 10, 360, 877.57},
               {10000.00, 4, 12, 851.50},
               {50000.00, 7, 2, 25218.97},
               {150000.00, 8.5, 180, 1477.11},
               {200000.00, 6, 360, 1199.10},
               {100000.00, 10, 1, 100833.33},
               // The single-precision 0.0095 and 0.1 decide these cents: with the double
               // constants they come out 8,464.41 and 10,010.47.
               {605076.73, 16.5, 298, 8464.42},
               {751251.43, 15.75, 322, 10010.48}};
  for (const auto& c : cases) {
    LoanTerms terms;
    terms.originalBalance = c.balance;
    terms.interestRate = c.rate;
    terms.termMonths = c.term;
    EXPECT_EQ(LevelPayment(terms), c.payment)
        << c.balance << " at " << c.rate << " over " << c.term;
  }
}

// A negative count of payments made leaves the original balance, as zero does. After 360 payments
// 3.86 is still owed, because 877.57 is slightly below the exact level payment.
TEST(ReferenceCases, RolledForwardBalances) {
  const struct {
    int16_t paymentsMade;
    double balance;
  } cases[] = {{0, 100000.00}, {1, 99955.76}, {12, 99444.13}, {360, 3.86}, {-3, 100000.00}};
  for (const auto& c : cases) {
    LoanTerms terms;
    terms.originalBalance = 100000.00;
    terms.interestRate = 10;
    terms.paymentsMade = c.paymentsMade;
    const double balance = RolledForwardBalance(terms, 877.57);
    EXPECT_TRUE(SameCents(balance, c.balance)) << c.paymentsMade << ": " << balance;
  }
}

TEST(ReferenceCases, ScheduleOfTheReferenceLoan) {
  const auto model = EnterLoan();
  const LoanPlan& r = *model;
  const ScheduleTable& s = model->schedule;
  // The figures tie together. In row 1, 877.57 - 833.33 leaves 44.24 of principal, or 144.24 with
  // the extra of 100. The 3.86 left after row 360 needs a 361st payment of 3.86 + 0.03. Row 231
  // owes just 576.87, less than the regular payment, so its extra is cut to 0 and the extras total
  // 230 * 100. Traditional interest is 360 * 877.57 + 3.89 - 100,000 = 215,929.09.
  ExpectFigures({
      {"monthlyPayment", r.monthlyPayment, 877.57},
      {"row 1 traditional interest", s(1).TraditionalInterest, 833.33},
      {"row 1 traditional principal", s(1).TraditionalPrincipal, 44.24},
      {"row 1 traditional balance", s(1).TraditionalBalance, 99955.76},
      {"row 1 optional payment", s(1).OptionalPayment, 977.57},
      {"row 1 optional principal", s(1).OptionalPrincipal, 144.24},
      {"row 1 optional balance", s(1).OptionalBalance, 99855.76},
      {"scheduleLength", double(r.scheduleLength), 361},
      {"traditionalPayoffMonth", double(r.traditionalPayoffMonth), 361},
      {"row 361 traditional payment", s(361).TraditionalPayment, 3.89},
      {"row 361 traditional interest", s(361).TraditionalInterest, 0.03},
      {"row 361 traditional principal", s(361).TraditionalPrincipal, 3.86},
      {"optionalPayoffMonth", double(r.optionalPayoffMonth), 231},
      {"row 231 optional payment", s(231).OptionalPayment, 576.87},
      {"row 231 optional interest", s(231).OptionalInterest, 4.77},
      {"row 231 optional principal", s(231).OptionalPrincipal, 572.10},
      {"extra of month 231", double(model->extraPayments(231)), 0},
      {"totalOptionalExtra", r.totalOptionalExtra, 23000.00},
      {"averageOptionalPayment", r.averageOptionalPayment, 100.00},
      {"traditionalBalanceAtOptionalPayoff", r.traditionalBalanceAtOptionalPayoff, 69207.74},
      {"traditionalBalanceAt60", r.traditionalBalanceAt60, 96574.39},
      {"optionalBalanceAt60", r.optionalBalanceAt60, 88830.70},
      {"traditionalBalanceAt120", r.traditionalBalanceAt120, 90938.33},
      {"optionalBalanceAt120", r.optionalBalanceAt120, 70453.79},
      {"totalTraditionalInterest", r.totalTraditionalInterest, 215929.09},
      {"totalOptionalInterest", r.totalOptionalInterest, 125417.97},
  });
  // Row 1 is the first payment still to come, so row n falls n - 1 months later: row 14 is 13
  // months after December 1995. The chosen rows cover the change of year and both payoff months.
  const struct {
    int row;
    int16_t year, month, day;
  } dates[] = {{1, 1995, 12, 15},
               {2, 1996, 1, 15},
               {14, 1997, 1, 15},
               {231, 2015, 2, 15},
               {361, 2025, 12, 15}};
  for (const auto& d : dates) {
    const PaymentDate& date = model->paymentDates(d.row);
    EXPECT_EQ(date.Year, d.year) << d.row;
    EXPECT_EQ(date.Month, d.month) << d.row;
    EXPECT_EQ(date.Day, d.day) << d.row;
  }
  EXPECT_EQ(r.nextPaymentMonth, 12);
  EXPECT_EQ(r.nextPaymentDay, 15);
  EXPECT_EQ(r.nextPaymentYear, 1995);
}

TEST(ReferenceCases, SavingsOfTheReferenceLoan) {
  const auto model = EnterLoan();
  const ScheduleTable& s = model->schedule;
  // These principals are what the first year's extras are set against, counting from month 12. The
  // 1,200 covers 22 of them, about 1,164.93, and 35.07 of the next one's 58.18, which gives the
  // 22.60 payments eliminated below.
  ExpectFigures({{"principal of month 12", s(12).TraditionalPrincipal, 48.47},
                 {"principal of month 13", s(13).TraditionalPrincipal, 48.87},
                 {"principal of month 14", s(14).TraditionalPrincipal, 49.28}});

  // The investment rate changes just the present value and what follows from it. The 130 months
  // between payoffs 231 and 361 are worth 130 * 877.57 = 114,084.10 undiscounted and 76,143.09 at
  // 8 %. Adding the 69,207.74 still owed on the traditional plan at month 231 gives the benefit of
  // 145,350.83. The rate of return is the yearly rate at which the extras would grow to that
  // benefit.
  const struct {
    double investmentRate, presentValue, totalBenefit, rateOfReturn;
    int passes;
  } cases[] = {{8, 76143.09, 145350.83, 15.658, 6}, {10, 69504.79, 138712.53, 15.314, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.investmentRate);
    const SavingsFigures f = SavingsAnalysis(*model, c.investmentRate);
    ExpectFigures({
        {"investmentRate", f.investmentRate, c.investmentRate},
        {"yearsEarlier", double(model->payoffGap.years), 10},
        {"monthsEarlier", double(model->payoffGap.months), 10},
        {"monthsRemainingAtOptionalPayoff", double(f.monthsRemainingAtOptionalPayoff), 130},
        {"totalAvailable", f.totalAvailable, 114084.10},
        {"equityAfter10Years", f.equityAfter10Years, 20484.54},
        {"equityAfter5Years", f.equityAfter5Years, 7743.69},
        {"firstYearExtra", f.firstYearExtra, 1200.00},
        {"paymentsEliminated", f.paymentsEliminated, 22.60, 0.005},
        {"firstYearInterestSaving", f.firstYearInterestSaving, 19835.47, 0.005},
        {"presentValue", f.presentValue, c.presentValue, 0.005},
        {"totalBenefit", f.totalBenefit, c.totalBenefit, 0.005},
    });
    // Stops here when there is no rate, since the next line dereferences the optional.
    ASSERT_TRUE(f.equivalentRateOfReturn.has_value());
    EXPECT_NEAR(*f.equivalentRateOfReturn, c.rateOfReturn, 0.0005);
    // The pass count pins how the rate search converges, so a new starting guess or stopping rule
    // can fail here even when the rate itself still agrees.
    EXPECT_EQ(f.passes, c.passes);
  }
}

}  // namespace
}  // namespace prepay
