/*
 * Draws a long run of pseudo-random loans, computes a plan for each and replays the schedule month
 * by month against figures worked out here. The payment is first compared with the closed-form
 * annuity. Then any lump sum goes into the terms, the plan is computed again, and its rows, dates
 * and totals are checked before the savings figures. The loans come from one seeded engine, so the
 * run repeats exactly as long as the draws keep their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "compute/monthly_interest.h"
#include "compute/savings_analysis.h"
#include "support/loan.h"

namespace prepay {
namespace {

using testing::EnterLoan;
using testing::TypedLoan;

constexpr int LoanCount = 3000;

// Ordinary loans, drawn from the engine's raw output so that every platform draws the
// same ones: balances 1,000 to 1,000,000, rates 1 to 20, terms 1 to 480, extras 0 to
// 2,000, sometimes payments already made and a lump sum.
class OrdinaryLoans {
 public:
  // A lumpSumMonth of 0 means no lump sum. The lump sum stays outside the typed terms because it
  // is written into the extra payment table later.
  struct Loan {
    TypedLoan terms;
    int16_t lumpSumMonth = 0;
    int16_t lumpSum = 0;
    double investmentRate = 0;
    std::string Describe() const {
      std::ostringstream text;
      text << terms.balance << " at " << terms.rate << " over " << terms.term << ", "
           << terms.paymentsMade << " made, extra " << terms.extra << ", lump " << lumpSum << " in "
           << lumpSumMonth;
      return text.str();
    }
  };

  // How many numbers a loan takes from the engine depends on the branches taken, so adding,
  // removing or reordering a draw changes that loan and the ones after it.
  Loan Next() {
    Loan loan;
    // Below gives 0 to 99,900,000 cents, that is 0.00 to 999,000.00, which puts the balance
    // between 1,000.00 and 1,000,000.00.
    loan.terms.balance = 1000 + Below(99900001) / 100.0;
    loan.terms.rate = 1 + Below(1901) / 100.0;
    loan.terms.term = static_cast<int16_t>(1 + Below(480));
    // One loan in four has no extra at all, a case that a plain draw from 0 to 2,000 would hardly
    // ever give.
    loan.terms.extra = Below(4) == 0 ? 0 : static_cast<int16_t>(Below(2001));
    // The count stays below the term, so at least one payment is left to schedule; a term of 1 can
    // only give 0.
    if (Below(3) == 0)
      loan.terms.paymentsMade = static_cast<int16_t>(Below(loan.terms.term));
    loan.terms.month = static_cast<int16_t>(1 + Below(12));
    // Days up to 31 are drawn for every month, so due days such as 31 February are among them.
    loan.terms.day = static_cast<int16_t>(1 + Below(31));
    loan.terms.year = static_cast<int16_t>(1990 + Below(40));
    if (Below(4) == 0) {
      // The amount may be 0 here, which then clears the regular extra in that one month.
      loan.lumpSumMonth = static_cast<int16_t>(1 + Below(loan.terms.term));
      loan.lumpSum = static_cast<int16_t>(Below(30001));
    }
    loan.investmentRate = Below(2501) / 100.0;
    return loan;
  }

 private:
  // Gives 0 to bound - 1; a bound of 0 would divide by zero. The standard fixes the engine's
  // output but not that of its distributions, hence the plain remainder.
  uint64_t Below(uint64_t bound) { return engine_() % bound; }
  std::mt19937_64 engine_{19951215};
};

// The rate is in percent a year, so dividing by 1200 gives the monthly fraction: 10 becomes
// 0.00833. A rate of 0 would give 0/0, but the loans drawn start at 1.
double AnnuityPayment(const TypedLoan& terms) {
  const double i = terms.rate / 1200;
  return terms.balance * i / (1 - std::pow(1 + i, -terms.term));
}

// The model's invariants for every row of both plans.
::testing::AssertionResult ScheduleHolds(const LoanPlan& model) {
  const LoanPlan& r = model;
  const double rate = r.terms.interestRate;
  if (r.traditionalPayoffMonth != r.scheduleLength) {
    return ::testing::AssertionFailure() << "traditional payoff " << r.traditionalPayoffMonth;
  }
  // Extras may bring the payoff forward but never push it past the traditional one.
  if (r.optionalPayoffMonth < 1 || r.optionalPayoffMonth > r.traditionalPayoffMonth) {
    return ::testing::AssertionFailure() << "optional payoff " << r.optionalPayoffMonth;
  }
  if (model.extraPayments(r.optionalPayoffMonth) < 0) {
    return ::testing::AssertionFailure() << "negative payoff extra";
  }
  // Both balances hold what is owed before the month being checked.
  double traditional = r.terms.outstandingBalance;
  double optional = r.terms.outstandingBalance;
  double traditionalInterest = 0;
  double optionalInterest = 0;
  for (int month = 1; month <= r.scheduleLength; ++month) {
    const ScheduleRow& row = model.schedule(month);
    const auto fail = [month] {
      return ::testing::AssertionFailure() << "month " << month << ": ";
    };
    // Compared exactly, since the row must hold the result of this very subtraction. The payment
    // checks below allow 1e-7 because they add up the parts again.
    if (row.TraditionalBalance != traditional - row.TraditionalPrincipal)
      return fail() << "TB";
    if (row.TraditionalInterest != MonthlyInterest(traditional, rate))
      return fail() << "TI";
    if (std::fabs(row.TraditionalPayment - (row.TraditionalInterest + row.TraditionalPrincipal)) >
        1e-7) {
      return fail() << "TP";
    }
    if (row.OptionalBalance != optional - row.OptionalPrincipal)
      return fail() << "OB";
    // The payoff month itself still bears interest; from the month after it, interest must be
    // exactly 0.
    const bool optionalOwes = month <= r.optionalPayoffMonth;
    if (row.OptionalInterest != (optionalOwes ? MonthlyInterest(optional, rate) : 0)) {
      return fail() << "OI";
    }
    if (std::fabs(row.OptionalPayment - (row.OptionalInterest + row.OptionalPrincipal)) > 1e-7) {
      return fail() << "OP";
    }
    if (!optionalOwes && row.OptionalPayment != 0)
      return fail() << "paid after payoff";
    if (row.TraditionalBalance < 0 || row.OptionalBalance < 0)
      return fail() << "negative";
    // Moved on only after the row's checks, which need the balance before the payment.
    traditional = row.TraditionalBalance;
    optional = row.OptionalBalance;
    traditionalInterest += row.TraditionalInterest;
    optionalInterest += row.OptionalInterest;

    const PaymentDate& date = model.paymentDates(month);
    // Counts months from year 0 with January as 0. A start in December 1995 gives 1995 * 12 + 11 =
    // 23951, which splits back into 1995 and month 12; the next month, 23952, gives January 1996.
    const int monthsFromStart = (r.nextPaymentYear * 12 + r.nextPaymentMonth - 1) + month - 1;
    if (date.Year != monthsFromStart / 12 || date.Month != monthsFromStart % 12 + 1 ||
        date.Day != r.nextPaymentDay) {
      return fail() << "date";
    }
  }
  if (traditional != 0 || optional != 0)
    return ::testing::AssertionFailure() << "not paid off";
  if (std::fabs(traditionalInterest - r.totalTraditionalInterest) > 1e-6 ||
      std::fabs(optionalInterest - r.totalOptionalInterest) > 1e-6) {
    return ::testing::AssertionFailure() << "interest totals";
  }
  // A schedule that fills the table has no row after it to read.
  if (r.scheduleLength < MaxScheduleMonths) {
    const ScheduleRow& after = model.schedule(r.scheduleLength + 1);
    if (after.TraditionalBalance != 0 || after.OptionalPayment != 0 ||
        model.paymentDates(r.scheduleLength + 1).Year != 0) {
      return ::testing::AssertionFailure() << "row after the schedule";
    }
  }
  for (double figure :
       {r.totalTraditionalInterest, r.totalOptionalInterest, r.traditionalBalanceAt60,
        r.optionalBalanceAt60, r.traditionalBalanceAt120, r.optionalBalanceAt120,
        r.traditionalBalanceAtOptionalPayoff, r.totalOptionalExtra, r.averageOptionalPayment}) {
    if (!std::isfinite(figure))
      return ::testing::AssertionFailure() << "derived figure";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FiguresAreFinite(const SavingsFigures& f) {
  // A missing rate of return counts as 0 here and passes.
  for (double figure : {f.firstYearExtra, f.paymentsEliminated, f.firstYearInterestSaving,
                        f.equityAfter10Years, f.equityAfter5Years, f.presentValue, f.totalBenefit,
                        f.totalAvailable, f.equivalentRateOfReturn.value_or(0)}) {
    if (!std::isfinite(figure))
      return ::testing::AssertionFailure() << "savings figure";
  }
  if (f.monthsRemainingAtOptionalPayoff < 0)
    return ::testing::AssertionFailure() << "gap";
  return ::testing::AssertionSuccess();
}

TEST(LoanProperties, OrdinaryLoansBuildSoundSchedules) {
  OrdinaryLoans loans;
  double worstCentsUpTo360 = 0;
  double worstCentsAbove360 = 0;
  int shortestOffset = 0;
  int longestOffset = 0;
  for (int n = 0; n < LoanCount; ++n) {
    const OrdinaryLoans::Loan loan = loans.Next();
    SCOPED_TRACE(loan.Describe());
    // Kept after the first plan so that the lump sum can be added to the same terms.
    prepay::LoanTerms terms = testing::EnteredTerms(loan.terms);
    auto model = testing::PlanOf(terms);

    ASSERT_TRUE(std::isfinite(model->monthlyPayment));
    const double cents = 100 * std::fabs(model->monthlyPayment - AnnuityPayment(loan.terms));
    // A reference, so the update below lands in the maximum of the loan's own term group.
    double& worst = loan.terms.term <= 360 ? worstCentsUpTo360 : worstCentsAbove360;
    worst = std::max(worst, cents);
    if (loan.terms.term <= 360) {
      EXPECT_LE(cents, 1 + 1e-6);
    }

    // The capacity check needs the payment, which is why a first plan is computed without the lump
    // sum.
    if (loan.lumpSumMonth > 0) {
      terms.extraPayments(loan.lumpSumMonth) = loan.lumpSum;
      ASSERT_TRUE(SchedulePaysOffWithinCapacity(terms, model->monthlyPayment));
      model = testing::PlanOf(terms);
    }
    ASSERT_GE(model->scheduleLength, 1);
    ASSERT_TRUE(ScheduleHolds(*model));
    // With payments already made the schedule covers only the rest of the term, so its length
    // would not compare with the full term.
    if (loan.terms.paymentsMade == 0) {
      shortestOffset = std::min(shortestOffset, model->scheduleLength - loan.terms.term);
      longestOffset = std::max(longestOffset, model->scheduleLength - loan.terms.term);
    }

    const SavingsFigures f = SavingsAnalysis(*model, loan.investmentRate);
    ASSERT_TRUE(FiguresAreFinite(f));
    EXPECT_LE(f.passes, kMaxRateOfReturnPasses);
  }
  // Measured, not promised: above 360 months one cent of payment moves the payoff by
  // months, but the payment itself stays within a cent of the annuity.
  EXPECT_LE(worstCentsAbove360, 1 + 1e-6);
  // These go into the test report as measurements and cannot fail the run.
  RecordProperty("worstCentsUpTo360", std::to_string(worstCentsUpTo360));
  RecordProperty("worstCentsAbove360", std::to_string(worstCentsAbove360));
  RecordProperty("scheduleLengthMinusTerm",
                 std::to_string(shortestOffset) + ".." + std::to_string(longestOffset));
}

}  // namespace
}  // namespace prepay
