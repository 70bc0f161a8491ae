#include "compute/schedule_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "support/loan.h"

namespace prepay {
namespace {

using testing::EnterLoan;
using testing::LoanTerms;
using testing::SameCents;
using testing::TypedBalance;

bool RowIsZero(const MortgageModel& model, int month) {
  const ScheduleRow& row = model.schedule(month);
  const PaymentDate& date = model.paymentDates(month);
  return row.TraditionalBalance == 0 && row.OptionalBalance == 0 && row.TraditionalInterest == 0 &&
         row.OptionalInterest == 0 && row.TraditionalPayment == 0 && row.OptionalPayment == 0 &&
         row.TraditionalPrincipal == 0 && row.OptionalPrincipal == 0 && date.Year == 0 &&
         date.Month == 0 && date.Day == 0;
}

TEST(ScheduleBuilder, ABalanceBelowOnePaymentIsPaidOffInMonthOneWithoutGoingNegative) {
  auto model = EnterLoan();  // a longer earlier loan in the same model
  model->record.outstandingBalance = 500.00;
  model->extraPayments.Fill(0);
  ASSERT_EQ(ScheduleBuilder(*model), BuildOutcome::Built);

  const MortgageRecord& r = model->record;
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
  auto model = TypedBalance(1000.00, 87.92);
  model->extraPayments(1) = 5000;
  ASSERT_EQ(ScheduleBuilder(*model), BuildOutcome::Built);

  const MortgageRecord& r = model->record;
  EXPECT_EQ(r.optionalPayoffMonth, 1);
  EXPECT_TRUE(SameCents(model->schedule(1).OptionalPayment, 1008.33));
  EXPECT_EQ(model->schedule(1).OptionalBalance, 0);
  EXPECT_EQ(model->extraPayments(1), 920);  // 1,000.00 - 87.92 + 8.33 needed above the payment
  EXPECT_EQ(r.totalOptionalExtra, 920);
  EXPECT_EQ(r.averageOptionalPayment, 920);
  EXPECT_TRUE(SameCents(r.traditionalBalanceAtOptionalPayoff, 920.41));
  EXPECT_EQ(model->schedule(2).OptionalPayment, 0);
}

TEST(ScheduleBuilder, ALumpSumLargerThanTheBalanceIsCutToTheWholeDollarsNeeded) {
  auto model = EnterLoan({.balance = 10000.00, .rate = 4, .term = 12, .extra = 0});
  model->extraPayments(3) = 20000;
  ASSERT_EQ(ScheduleBuilder(*model), BuildOutcome::Built);

  const MortgageRecord& r = model->record;
  EXPECT_EQ(r.optionalPayoffMonth, 3);
  EXPECT_TRUE(SameCents(model->schedule(3).OptionalPayment, 8388.81));  // 8,360.94 + 27.87
  EXPECT_EQ(model->extraPayments(3), 7537);                             // 7,537.31 above the 851.50
  EXPECT_EQ(r.totalOptionalExtra, 7537);
  EXPECT_NEAR(r.averageOptionalPayment, 7537.0 / 3, 1e-9);
}

TEST(ScheduleBuilder, APaymentThatOnlyCoversTheInterestExceedsCapacityAndClearsTheSchedule) {
  auto model = EnterLoan();
  model->record.outstandingBalance = 105308.40;  // interest 877.57, the whole payment
  model->extraPayments(5) = 30000;               // the optional plan alone would end in month 5
  const MortgageRecord before = model->record;

  EXPECT_FALSE(SchedulePaysOffWithinCapacity(*model));
  ASSERT_EQ(ScheduleBuilder(*model), BuildOutcome::ExceedsCapacity);

  const MortgageRecord& r = model->record;
  EXPECT_EQ(r.scheduleLength, 0);
  EXPECT_EQ(r.traditionalPayoffMonth, 0);
  EXPECT_EQ(r.optionalPayoffMonth, 0);
  EXPECT_EQ(r.totalTraditionalInterest, 0);
  EXPECT_EQ(r.traditionalBalanceAt60, 0);
  EXPECT_EQ(r.averageOptionalPayment, 0);
  for (int month : {1, 2, 3, 15, 361, int{MaxScheduleMonths}})
    EXPECT_TRUE(RowIsZero(*model, month));
  EXPECT_EQ(model->extraPayments(5), 30000);
  EXPECT_EQ(model->extraPayments(231), 0);  // the earlier build's adjustment stays
  EXPECT_EQ(r.outstandingBalance, before.outstandingBalance);
  EXPECT_EQ(r.monthlyPayment, before.monthlyPayment);
  EXPECT_EQ(r.nextPaymentYear, before.nextPaymentYear);
}

TEST(ScheduleBuilder, CapacityIsSixHundredMonths) {
  const struct {
    const char* what;
    LoanTerms terms;
    BuildOutcome outcome;
    int16_t length;
  } cases[] = {
      {"480 months", {.term = 480, .extra = 0}, BuildOutcome::Built, 480},
      {"599 months, payment rounded down", {.term = 599, .extra = 0}, BuildOutcome::Built, 600},
      {"600 months, payment rounded up", {.term = 600, .extra = 0}, BuildOutcome::Built, 600},
      {"600 months, payment rounded down",
       {.balance = 100001.00, .term = 600, .extra = 0},
       BuildOutcome::ExceedsCapacity,
       0},
      {"601 months", {.term = 601, .extra = 0}, BuildOutcome::ExceedsCapacity, 0},
  };
  for (const auto& c : cases) {
    auto model = EnterLoan(c.terms);
    EXPECT_EQ(SchedulePaysOffWithinCapacity(*model), c.outcome == BuildOutcome::Built) << c.what;
    EXPECT_EQ(ScheduleBuilder(*model), c.outcome) << c.what;
    EXPECT_EQ(model->record.scheduleLength, c.length) << c.what;
  }
}

TEST(ScheduleBuilder, TheCapacityQuestionLeavesTheModelUntouched) {
  auto model = EnterLoan({.extra = 100});
  auto copy = std::make_unique<MortgageModel>(*model);
  model->record.outstandingBalance = 90000.00;
  copy->record.outstandingBalance = 90000.00;
  EXPECT_TRUE(SchedulePaysOffWithinCapacity(*model));
  EXPECT_EQ(std::memcmp(&model->schedule, &copy->schedule, sizeof(ScheduleTable)), 0);
  EXPECT_EQ(std::memcmp(&model->extraPayments, &copy->extraPayments, sizeof(ExtraPaymentTable)), 0);
  EXPECT_EQ(model->record.scheduleLength, copy->record.scheduleLength);
  EXPECT_EQ(model->record.optionalPayoffMonth, copy->record.optionalPayoffMonth);
}

TEST(ScheduleBuilder, AFigureThatIsNotANumberIsNotBuilt) {
  auto model = TypedBalance(std::numeric_limits<double>::quiet_NaN(), 877.57);
  EXPECT_FALSE(SchedulePaysOffWithinCapacity(*model));
  EXPECT_EQ(ScheduleBuilder(*model), BuildOutcome::ExceedsCapacity);
}

TEST(ScheduleBuilder, AShorterLoanLeavesNothingOfTheEarlierOneBehind) {
  auto model = EnterLoan();
  MortgageRecord& r = model->record;
  r.outstandingBalance = 10000.00;
  r.interestRate = 4;
  r.monthlyPayment = 851.50;
  ASSERT_EQ(ScheduleBuilder(*model), BuildOutcome::Built);

  EXPECT_EQ(r.scheduleLength, 12);
  for (int month : {13, 15, 60, 120, 231, 361, int{MaxScheduleMonths}}) {
    EXPECT_TRUE(RowIsZero(*model, month)) << month;
  }
  EXPECT_EQ(r.traditionalBalanceAt60, 0);
  EXPECT_EQ(r.optionalBalanceAt60, 0);
  EXPECT_EQ(r.traditionalBalanceAt120, 0);
  EXPECT_EQ(r.optionalBalanceAt120, 0);
}

TEST(ScheduleBuilder, MonthsAfterTheOptionalPayoffShowNoPrincipal) {
  auto model = EnterLoan({.extra = 0});  // no extras: optional principal in every month
  for (int month = 1; month <= 360; ++month) model->extraPayments(month) = 100;
  ASSERT_EQ(ScheduleBuilder(*model), BuildOutcome::Built);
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
  const MortgageRecord& r = model->record;
  EXPECT_EQ(r.traditionalPayoffMonth, 361);
  EXPECT_EQ(r.optionalPayoffMonth, 361);
  EXPECT_EQ(r.traditionalBalanceAtOptionalPayoff, 0);
  EXPECT_EQ(r.totalOptionalExtra, 0);
  EXPECT_EQ(r.averageOptionalPayment, 0);
  EXPECT_EQ(r.totalOptionalInterest, r.totalTraditionalInterest);
  for (int month = 1; month <= r.scheduleLength; ++month) {
    const ScheduleRow& row = model->schedule(month);
    ASSERT_EQ(row.OptionalBalance, row.TraditionalBalance) << month;
    ASSERT_EQ(row.OptionalPayment, row.TraditionalPayment) << month;
  }
}

TEST(ScheduleBuilder, NegativeExtrasRunTheScheduleOnUntilTheOptionalPlanEnds) {
  auto model = EnterLoan({.balance = 10000.00, .rate = 4, .term = 12, .extra = -100});
  const MortgageRecord& r = model->record;
  ASSERT_EQ(r.traditionalPayoffMonth, 12);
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
  EXPECT_EQ(model->paymentDates(2).Month, 2);
  for (int month = 1; month <= model->record.scheduleLength; ++month) {
    EXPECT_EQ(model->paymentDates(month).Day, 31) << month;
  }
}

}  // namespace
}  // namespace prepay
