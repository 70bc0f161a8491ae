/*
 * Queues a whole session's keys, plays them in one go and reads the loan's figures from the run's
 * plan, not from the screen. The checks move from the stored answers to the first month, the
 * dates, the payoff and the totals. These figures build on each other, so a changed rounding shows
 * in several at once.
 */
#include <gtest/gtest.h>

#include "support/reference_keys.h"
#include "support/screen_text.h"
#include "support/session.h"

namespace prepay {
namespace {

// From the title screen through the entry of the reference loan to the menu,
// then 99: the model holds what the loan computation gives for that loan.
TEST(EntrySessionTest, TheReferenceLoanTypedAtStartUpIsBuiltBeforeTheMenu) {
  testing::Session session;
  session.machine.Type("x");  // any key ends the title screen after its first wait
  session.machine.Type(testing::ReferenceKeys(12));
  session.machine.Type("99\n");
  ASSERT_EQ(session.Play(), 0);

  const LoanPlan& model = session.run.plan;
  const LoanPlan& record = model;
  EXPECT_EQ(record.terms.originalBalance, 100000);
  EXPECT_EQ(record.terms.termMonths, 360);
  EXPECT_EQ(record.terms.interestRate, 10);
  EXPECT_DOUBLE_EQ(record.monthlyPayment, 877.57);
  EXPECT_EQ(record.terms.paymentsMade, 0);
  EXPECT_EQ(record.paymentsRemaining, 360);
  EXPECT_EQ(record.terms.outstandingBalance, 100000);
  EXPECT_EQ(record.terms.clientName, "Jane Doe");
  EXPECT_EQ(record.terms.streetAddress, "1 Main St");
  EXPECT_EQ(record.terms.optionalExtraPayment, 100);
  EXPECT_EQ(record.terms.lumpSumAnswer, "N");
  EXPECT_EQ(record.nextPaymentMonth, 12);
  EXPECT_EQ(record.nextPaymentDay, 15);
  EXPECT_EQ(record.nextPaymentYear, 1995);

  const ScheduleRow& first = model.schedule(1);
  // A month's interest is 100000 * 10% / 12 = 833.33, so 877.57 pays 44.24 of principal; the extra
  // 100 goes wholly to principal, giving 144.24.
  EXPECT_NEAR(first.TraditionalInterest, 833.33, 0.005);
  EXPECT_NEAR(first.TraditionalPrincipal, 44.24, 0.005);
  EXPECT_NEAR(first.TraditionalBalance, 99955.76, 0.005);
  EXPECT_NEAR(first.OptionalPayment, 977.57, 0.005);
  EXPECT_NEAR(first.OptionalPrincipal, 144.24, 0.005);
  EXPECT_NEAR(first.OptionalBalance, 99855.76, 0.005);
  EXPECT_EQ(model.paymentDates(2).Year, 1996);
  EXPECT_EQ(model.paymentDates(2).Month, 1);
  EXPECT_EQ(model.paymentDates(14).Year, 1997);
  EXPECT_EQ(model.paymentDates(14).Month, 1);
  EXPECT_EQ(model.paymentDates(14).Day, 15);

  // The payment rounded to cents falls slightly short, so after 360 payments 3.89 is still owed
  // and the schedule needs a 361st row.
  EXPECT_EQ(record.scheduleLength, 361);
  EXPECT_EQ(record.traditionalPayoffMonth, 361);
  EXPECT_NEAR(model.schedule(361).TraditionalPayment, 3.89, 0.005);
  EXPECT_EQ(record.optionalPayoffMonth, 231);
  EXPECT_NEAR(model.schedule(231).OptionalPayment, 576.87, 0.005);
  // The last payment is just what is still owed, 576.87, so month 231 has no extra: 230 * 100 =
  // 23000 in all.
  EXPECT_EQ(model.extraPayments(230), 100);
  EXPECT_EQ(model.extraPayments(231), 0);
  EXPECT_NEAR(record.totalOptionalExtra, 23000.00, 0.005);
  EXPECT_NEAR(record.averageOptionalPayment, 100.00, 0.005);
  EXPECT_NEAR(record.traditionalBalanceAtOptionalPayoff, 69207.74, 0.005);
  EXPECT_NEAR(record.traditionalBalanceAt60, 96574.39, 0.005);
  EXPECT_NEAR(record.optionalBalanceAt60, 88830.70, 0.005);
  EXPECT_NEAR(record.traditionalBalanceAt120, 90938.33, 0.005);
  EXPECT_NEAR(record.optionalBalanceAt120, 70453.79, 0.005);
  // Interest is everything paid less the loan: 360 * 877.57 + 3.89 - 100000 = 215929.09, and 230 *
  // 977.57 + 576.87 - 100000 = 125417.97.
  EXPECT_NEAR(record.totalTraditionalInterest, 215929.09, 0.005);
  EXPECT_NEAR(record.totalOptionalInterest, 125417.97, 0.005);

  // The menu came next: its prompt is the last thing answered.
  EXPECT_EQ(testing::Row(session.run.console.screen(), 21), "     Enter Option Number:? 99");
  EXPECT_EQ(session.machine.keysLeft(), 0u);
}

}  // namespace
}  // namespace prepay
