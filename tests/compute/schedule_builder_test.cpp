/*
 * Builds plans from loans with hand-checked figures and compares payoff months, rows, totals and
 * refusals. A plan carries two schedules side by side: the traditional one with the regular
 * payment, and the optional one with the extras on top. Months count from 1, and the schedule runs
 * as long as the later of the two. A loan that is not paid off within 600 months gives an error
 * instead of a plan, and the terms passed in must come out unchanged.
 */
#include "compute/schedule_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "support/loan.h"

namespace prepay {
namespace {

using testing::BuiltWith;
using testing::EnteredTerms;
using testing::EnterLoan;
using testing::SameCents;
using testing::TypedBalance;

// Exact comparison with zero is meant: a month outside the schedule has to hold zeros, not a small
// rounding remainder. The date counts too, so a row with cleared amounts but an old due date
// fails.
bool RowIsZero(const LoanPlan& model, int month) {
  const ScheduleRow& row = model.schedule(month);
  const PaymentDate& date = model.paymentDates(month);
  return row.TraditionalBalance == 0 && row.OptionalBalance == 0 && row.TraditionalInterest == 0 &&
         row.OptionalInterest == 0 && row.TraditionalPayment == 0 && row.OptionalPayment == 0 &&
         row.TraditionalPrincipal == 0 && row.OptionalPrincipal == 0 && date.Year == 0 &&
         date.Month == 0 && date.Day == 0;
}

TEST(ScheduleBuilder, ABalanceBelowOnePaymentIsPaidOffInMonthOneWithoutGoingNegative) {
  prepay::LoanTerms terms = EnteredTerms();
  terms.outstandingBalance = 500.00;
  terms.extraPayments.Fill(0);
  // The payment of 877.57 is more than the loan needs, so the final payment is cut to what is
  // owed. At 10 percent the 500.00 earns 4.17 in a month, which makes the payment 504.17 and
  // leaves the balance at exactly 0.
  const auto model = BuiltWith(terms, 877.57);
  ASSERT_EQ(model->scheduleLength, 1);

  const LoanPlan& r = *model;
  const ScheduleRow& row = model->schedule(1);
  EXPECT_EQ(r.scheduleLength, 1);
  EXPECT_EQ(r.traditionalPayoffMonth, 1);
  EXPECT_EQ(r.optionalPayoffMonth, 1);
  EXPECT_TRUE(SameCents(row.TraditionalPayment, 504.17));  // 4.17 interest and the 500.00
  EXPECT_EQ(row.TraditionalPrincipal, 500.00);
  EXPECT_EQ(row.TraditionalBalance, 0);
  EXPECT_TRUE(SameCents(row.OptionalPayment, 504.17));
  EXPECT_EQ(row.OptionalBalance, 0);
  EXPECT_EQ(model->extraPayments(1), 0);
  EXPECT_EQ(r.totalOptionalExtra, 0);
  EXPECT_EQ(r.averageOptionalPayment, 0);  // no month carried an extra
  EXPECT_EQ(r.traditionalBalanceAtOptionalPayoff, 0);
  EXPECT_EQ(r.traditionalBalanceAt60, 0);
  EXPECT_EQ(r.optionalBalanceAt120, 0);
  EXPECT_TRUE(RowIsZero(*model, 2));
}

TEST(ScheduleBuilder, ALumpSumInMonthOneEndsTheOptionalPlanThere) {
  prepay::LoanTerms terms = TypedBalance(1000.00);
  terms.extraPayments(1) = 5000;
  const auto model = BuiltWith(terms, 87.92);
  ASSERT_GT(model->scheduleLength, 0);

  const LoanPlan& r = *model;
  EXPECT_EQ(r.optionalPayoffMonth, 1);
  // The final payment is the whole balance with its interest, 1,000.00 + 8.33, kept to the cent.
  // The extra recorded for the month is in whole dollars, so 87.92 plus the recorded 920 comes to
  // 0.41 less than this payment.
  EXPECT_TRUE(SameCents(model->schedule(1).OptionalPayment, 1008.33));
  EXPECT_EQ(model->schedule(1).OptionalBalance, 0);
  EXPECT_EQ(model->extraPayments(1), 920);  // 1,000.00 - 87.92 + 8.33 needed above the payment
  EXPECT_EQ(r.totalOptionalExtra, 920);
  EXPECT_EQ(r.averageOptionalPayment, 920);
  // The traditional plan pays 87.92 - 8.33 = 79.59 of principal in month 1, so 1,000.00 - 79.59 =
  // 920.41 is still owed when the optional plan ends.
  EXPECT_TRUE(SameCents(r.traditionalBalanceAtOptionalPayoff, 920.41));
  EXPECT_EQ(model->schedule(2).OptionalPayment, 0);
}

TEST(ScheduleBuilder, ALumpSumLargerThanTheBalanceIsCutToTheWholeDollarsNeeded) {
  prepay::LoanTerms terms = EnteredTerms({.balance = 10000.00, .rate = 4, .term = 12, .extra = 0});
  terms.extraPayments(3) = 20000;
  const auto model = testing::PlanOf(terms);
  ASSERT_GT(model->scheduleLength, 0);
  EXPECT_EQ(terms.extraPayments(3), 20000) << "the terms keep the amount entered";

  const LoanPlan& r = *model;
  EXPECT_EQ(r.optionalPayoffMonth, 3);
  EXPECT_TRUE(SameCents(model->schedule(3).OptionalPayment, 8388.81));  // 8,360.94 + 27.87
  EXPECT_EQ(model->extraPayments(3), 7537);                             // 7,537.31 above the 851.50
  EXPECT_EQ(r.totalOptionalExtra, 7537);
  // The total is spread over the three months up to the optional payoff, although month 3 alone
  // carried an extra: 7,537 / 3 is about 2,512.33.
  EXPECT_NEAR(r.averageOptionalPayment, 7537.0 / 3, 1e-9);
}

TEST(ScheduleBuilder, APaymentThatOnlyCoversTheInterestExceedsCapacityAndBuildsNoPlan) {
  prepay::LoanTerms terms = EnteredTerms();
  terms.outstandingBalance = 105308.40;  // interest 877.57, the whole payment
  terms.extraPayments(5) = 30000;        // the optional plan alone would end in month 5

  // One plan without an end is enough to refuse the loan. The traditional balance never falls,
  // because the interest takes the full payment, and extras do not help that plan.
  EXPECT_FALSE(SchedulePaysOffWithinCapacity(terms, 877.57));
  const auto built = std::make_unique<Result<LoanPlan>>(ScheduleBuilder(terms, 877.57));
  ASSERT_FALSE(built->ok());
  EXPECT_EQ(built->error().message, "the payments do not pay off the loan within 600 months");
  EXPECT_FALSE(ComputeLoan(terms).ok());
  EXPECT_EQ(terms.extraPayments(5), 30000);
}

// A level payment is rounded to the cent, which decides the last month. Rounded down, it leaves a
// few cents that need one more month: 599 months become 600, which still fits, while 600 would
// become 601 and is refused. Rounded up, 600 months end on time.
TEST(ScheduleBuilder, CapacityIsSixHundredMonths) {
  const struct {
    const char* what;
    testing::TypedLoan terms;
    bool built;
    int16_t length;
  } cases[] = {
      {"480 months", {.term = 480, .extra = 0}, true, 480},
      {"599 months, payment rounded down", {.term = 599, .extra = 0}, true, 600},
      {"600 months, payment rounded up", {.term = 600, .extra = 0}, true, 600},
      {"600 months, payment rounded down",
       {.balance = 100001.00, .term = 600, .extra = 0},
       false,
       0},
      {"601 months", {.term = 601, .extra = 0}, false, 0},
  };
  for (const auto& c : cases) {
    const prepay::LoanTerms terms = EnteredTerms(c.terms);
    const double payment = LevelPayment(terms).value();
    EXPECT_EQ(SchedulePaysOffWithinCapacity(terms, payment), c.built) << c.what;
    EXPECT_EQ(ScheduleBuilder(terms, payment).ok(), c.built) << c.what;
    // A refused build is expected to show up here as a plan of length 0, which is why the failing
    // cases list 0.
    EXPECT_EQ(BuiltWith(terms, payment)->scheduleLength, c.length) << c.what;
  }
}

TEST(ScheduleBuilder, TheCapacityQuestionLeavesTheTermsUntouched) {
  prepay::LoanTerms terms = EnteredTerms({.extra = 100});
  terms.outstandingBalance = 90000.00;
  const prepay::LoanTerms copy = terms;
  EXPECT_TRUE(SchedulePaysOffWithinCapacity(terms, 877.57));
  // Comparing the bytes covers the complete table, so a month cut to its final payment during the
  // question would be noticed here.
  EXPECT_EQ(std::memcmp(&terms.extraPayments, &copy.extraPayments, sizeof(ExtraPaymentTable)), 0);
  EXPECT_EQ(terms.outstandingBalance, copy.outstandingBalance);
}

// Comparisons such as less than or greater than are false for NaN. A test that asks whether
// something is still owed would therefore take a NaN balance as paid off, so the refusal needs its
// own check.
TEST(ScheduleBuilder, AFigureThatIsNotANumberIsNotBuilt) {
  const prepay::LoanTerms terms = TypedBalance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(SchedulePaysOffWithinCapacity(terms, 877.57));
  EXPECT_FALSE(ScheduleBuilder(terms, 877.57).ok());
}

TEST(ScheduleBuilder, AShorterLoanLeavesNothingOfTheEarlierOneBehind) {
  prepay::LoanTerms terms = EnteredTerms();
  terms.outstandingBalance = 10000.00;
  terms.interestRate = 4;
  const auto model = BuiltWith(terms, 851.50);
  const LoanPlan& r = *model;

  EXPECT_EQ(r.scheduleLength, 12);
  // Month 13 is the first one after the 12-month schedule and MaxScheduleMonths is the last row of
  // the table; 60 and 120 are the months whose balances are also kept as separate figures.
  for (int month : {13, 15, 60, 120, 231, 361, int{MaxScheduleMonths}}) {
    EXPECT_TRUE(RowIsZero(*model, month)) << month;
  }
  EXPECT_EQ(r.traditionalBalanceAt60, 0);
  EXPECT_EQ(r.optionalBalanceAt60, 0);
  EXPECT_EQ(r.traditionalBalanceAt120, 0);
  EXPECT_EQ(r.optionalBalanceAt120, 0);
}

// A plan built into one that held another, longer or shorter, or whose build
// failed, is the same plan as one built anew: the same rows, every later row
// zero, every figure its own.
TEST(ScheduleBuilder, APlanBuiltIntoAnEarlierOneIsThePlanBuiltAnew) {
  prepay::LoanTerms longer = EnteredTerms();
  prepay::LoanTerms shorter = EnteredTerms();
  shorter.outstandingBalance = 10000.00;
  shorter.interestRate = 4;
  prepay::LoanTerms recast = EnteredTerms({.extra = 0});
  for (int month = 1; month <= 100; ++month) recast.extraPayments(month) = 250;
  const PaymentChange change{40, 700.00};
  prepay::LoanTerms owing = EnteredTerms();
  // At 12 percent, 100,000 earns 1,000 of interest a month, more than 877.57 and also more than
  // 977.57 with an extra of 100. This is the build that fails in the middle of the sequence.
  owing.interestRate = 12;

  struct Build {
    const char* name;
    const prepay::LoanTerms* terms;
    double payment;
    std::optional<PaymentChange> change;
  };
  const Build builds[] = {
      {"longer", &longer, 877.57, std::nullopt},
      {"shorter", &shorter, 851.50, std::nullopt},
      {"recast", &recast, 877.57, change},
      {"longer again", &longer, 877.57, std::nullopt},
      {"owing", &owing, 877.57, std::nullopt},
      {"shorter after owing", &shorter, 851.50, std::nullopt},
  };
  const auto kept = std::make_unique<LoanPlan>();
  LoanPlan& into = *kept;
  // The plan starts with values that came from no build, so the first comparison already covers
  // leftovers and not just the ones after it.
  into.insurance = PlanInsurance{};
  into.paymentsRemaining = 12;
  // The order matters, since each build works on what the one before it left: a short plan over a
  // long one, a long one over a recast one, and a good one after a failure.
  for (const Build& build : builds) {
    SCOPED_TRACE(build.name);
    const Status built = ScheduleBuilderInto(into, *build.terms, build.payment, build.change);
    const Result<LoanPlan> anew = build.change
                                      ? ScheduleBuilder(*build.terms, build.payment, *build.change)
                                      : ScheduleBuilder(*build.terms, build.payment);
    ASSERT_EQ(built.ok(), anew.ok());
    if (anew) {
      EXPECT_TRUE(into == *anew);
    } else {
      // A failed build must not leave the earlier plan readable: the length is 0 and the sampled
      // rows are cleared, including month 1.
      EXPECT_EQ(into.scheduleLength, 0);
      for (int month : {1, 12, 360, int{MaxScheduleMonths}}) EXPECT_TRUE(RowIsZero(into, month));
    }
  }
}

TEST(ScheduleBuilder, MonthsAfterTheOptionalPayoffShowNoPrincipal) {
  prepay::LoanTerms terms = EnteredTerms({.extra = 0});
  for (int month = 1; month <= 360; ++month) terms.extraPayments(month) = 100;
  const auto model = testing::PlanOf(terms);
  ASSERT_GT(model->scheduleLength, 0);
  // The optional plan is over after month 231, but the rows go on to 361 for the traditional plan.
  // The optional columns must stay zero beside those live figures.
  for (int month = 232; month <= 361; ++month) {
    const ScheduleRow& row = model->schedule(month);
    EXPECT_EQ(row.OptionalPrincipal, 0) << month;
    EXPECT_EQ(row.OptionalPayment, 0) << month;
    EXPECT_EQ(row.OptionalInterest, 0) << month;
    EXPECT_EQ(row.OptionalBalance, 0) << month;
  }
}

TEST(ScheduleBuilder, NoExtrasMakeBothPlansTheSame) {
  const auto model = EnterLoan({.extra = 0});
  const LoanPlan& r = *model;
  EXPECT_EQ(r.traditionalPayoffMonth, 361);
  EXPECT_EQ(r.optionalPayoffMonth, 361);
  EXPECT_EQ(r.traditionalBalanceAtOptionalPayoff, 0);
  EXPECT_EQ(r.totalOptionalExtra, 0);
  EXPECT_EQ(r.averageOptionalPayment, 0);
  // Exact equality is right here: with extras of 0 both schedules go through the same amounts, so
  // even their rounding agrees.
  EXPECT_EQ(r.totalOptionalInterest, r.totalTraditionalInterest);
  for (int month = 1; month <= r.scheduleLength; ++month) {
    const ScheduleRow& row = model->schedule(month);
    ASSERT_EQ(row.OptionalBalance, row.TraditionalBalance) << month;
    ASSERT_EQ(row.OptionalPayment, row.TraditionalPayment) << month;
  }
}

TEST(ScheduleBuilder, NegativeExtrasRunTheScheduleOnUntilTheOptionalPlanEnds) {
  auto model = EnterLoan({.balance = 10000.00, .rate = 4, .term = 12, .extra = -100});
  const LoanPlan& r = *model;
  ASSERT_EQ(r.traditionalPayoffMonth, 12);
  // The optional plan pays 851.50 - 100 = 751.50 a month. Twelve of those make 9,018.00, less than
  // the 10,000.00 borrowed, so it must outlast the traditional plan.
  ASSERT_GT(r.optionalPayoffMonth, 12);
  EXPECT_EQ(r.scheduleLength, r.optionalPayoffMonth);
  EXPECT_EQ(r.traditionalBalanceAtOptionalPayoff, 0);
  for (int month = 13; month <= r.scheduleLength; ++month) {
    const ScheduleRow& row = model->schedule(month);
    EXPECT_EQ(row.TraditionalPayment, 0) << month;
    EXPECT_EQ(row.TraditionalInterest, 0) << month;
    EXPECT_EQ(row.TraditionalBalance, 0) << month;
    EXPECT_GE(row.OptionalBalance, 0) << month;
  }
  EXPECT_EQ(model->schedule(r.optionalPayoffMonth).OptionalBalance, 0);
}

TEST(ScheduleBuilder, ADueDayOf31StaysInEveryMonth) {
  const auto model = EnterLoan({.term = 24, .month = 1, .day = 31, .year = 2001, .extra = 0});
  // Month 2 must be February with day 31 kept. The due day is carried along as entered, neither
  // shortened to the 28th nor rolled over into March.
  EXPECT_EQ(model->paymentDates(2).Month, 2);
  for (int month = 1; month <= model->scheduleLength; ++month) {
    EXPECT_EQ(model->paymentDates(month).Day, 31) << month;
  }
}

}  // namespace
}  // namespace prepay
