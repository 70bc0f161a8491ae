/*
 * Types into the loan form on a headless machine and checks the row 24 messages, the cursor, the
 * terms stored and the plan built from them. The form takes twelve answers: balance, term, rate,
 * payments made, outstanding balance, month, day, year, name, street, extra amount and lump sum
 * answer. ReferenceKeys(n) answers the first n of them and ReferenceKeysFrom(n) those after the
 * first n, so a test can go straight to one field. A run either reaches the end or stops where the
 * keys run out, and a cursor back on the same field means the answer was refused.
 */
#include "data_entry/enter_new_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/loan_computation.h"
#include "compute/payment_solver.h"
#include "console/text_console.h"
#include "machine/platform/headless_platform.h"
#include "model/picture_formatter.h"
#include "support/reference_keys.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Line;
using testing::ReferenceKeys;
using testing::ReferenceKeysFrom;

// Terms, plan and console live as long as the test, so a second Play starts at the top of the form
// with the values the first one stored. Tests use this to check what is kept, and have to type the
// earlier fields again to get back to a later one.
class EnterNewDataTest : public ::testing::Test {
 protected:
  // Runs the input sequence on the keys typed; false when they ran out first,
  // which leaves the screen as the user saw it.
  bool Play() {
    try {
      EnterNewData(console, *terms, *plan);
      return true;
    } catch (const SessionEnded&) {
      // Running out of keys ends the session by an exception. It is the normal way to stop in the
      // middle of the form, not a failure of the test.
      return false;
    }
  }
  std::string ScreenRow(int row) const { return testing::Row(console.screen(), row); }
  // The field being edited when the keys ran out: its cursor.
  std::pair<int, int> EditedField() const {
    return {console.screen().cursorRow(), console.screen().cursorColumn()};
  }

  HeadlessPlatform machine;
  TextConsole console{machine};
  std::unique_ptr<LoanTerms> terms = std::make_unique<LoanTerms>();
  // The plan the last finished entry gave; the empty one before.
  std::unique_ptr<LoanPlan> plan = std::make_unique<LoanPlan>();
  // Shorthands for the two objects above; they must be declared after the pointers they are bound
  // through.
  LoanTerms& record = *terms;
  LoanPlan& built = *plan;
};

// The reference loan as the reference keys enter it: each value held and built.
void ExpectTheReferenceLoan(const LoanTerms& record, const LoanPlan& built) {
  EXPECT_EQ(record.originalBalance, 100000);
  EXPECT_EQ(record.termMonths, 360);
  EXPECT_EQ(record.interestRate, 10);
  EXPECT_DOUBLE_EQ(built.monthlyPayment, 877.57);
  EXPECT_EQ(record.paymentsMade, 0);
  EXPECT_EQ(built.paymentsRemaining, 360);
  EXPECT_EQ(record.outstandingBalance, 100000);
  EXPECT_EQ(built.nextPaymentMonth, 12);
  EXPECT_EQ(built.nextPaymentDay, 15);
  EXPECT_EQ(built.nextPaymentYear, 1995);
  EXPECT_EQ(record.clientName, "Jane Doe");
  EXPECT_EQ(record.streetAddress, "1 Main St");
  EXPECT_EQ(record.optionalExtraPayment, 100);
  EXPECT_EQ(record.lumpSumAnswer, "N");
  // The level payment is rounded down to 877.57, so 3.86 is still owed after 360 payments and
  // takes a month of its own.
  EXPECT_EQ(built.scheduleLength, 361);
  EXPECT_EQ(built.optionalPayoffMonth, 231);
}

TEST_F(EnterNewDataTest, TheFirstRunShowsTheFormWithTheStartValues) {
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(1),
            Line({{8, "Mortgage Input Screen--Enter New Values or Change Existing Values"}}));
  EXPECT_EQ(ScreenRow(2), Line({{18, "Press TAB or ENTER to get to next value"}}));
  EXPECT_EQ(ScreenRow(4), Line({{10, "Original Mortgage Balance:"}, {49, " 0"}}));
  EXPECT_EQ(ScreenRow(6), Line({{10, "Term of Loan (months):"}, {49, " 360"}}));
  EXPECT_EQ(ScreenRow(8), Line({{10, "Interest Rate (%):"}, {49, " 0"}}));
  EXPECT_EQ(ScreenRow(10), Line({{10, "Monthly Payment:"}, {49, " 0"}}));
  EXPECT_EQ(ScreenRow(12), Line({{10, "Number of Payments Made:"}, {49, " 0"}}));
  EXPECT_EQ(ScreenRow(14), Line({{10, "Outstanding Balance:"}, {49, " 0"}}));
  EXPECT_EQ(ScreenRow(16), Line({{10, "Date of Next Payment:"},
                                 {35, "Month:"},
                                 {41, " 0"},
                                 {45, "Day:"},
                                 {49, " 0"},
                                 {53, "Year:"},
                                 {58, " 0"}}));
  EXPECT_EQ(ScreenRow(18), Line({{10, "Client's Name:"}}));
  EXPECT_EQ(ScreenRow(20), Line({{10, "Street Address:"}}));
  EXPECT_EQ(ScreenRow(22), Line({{10, "Optional Additional Payment:"}, {49, " 0"}}));
  EXPECT_EQ(ScreenRow(23), Line({{10, "Lump Sum Payments: (Y - N):"}}));
  // A number is printed with a blank in front, in column 49, so its first digit and the cursor are
  // on column 50.
  EXPECT_EQ(EditedField(), std::make_pair(4, 50));
}

TEST_F(EnterNewDataTest, TheReferenceLoanIsEnteredAndBuilt) {
  machine.Type(ReferenceKeys(12));
  ASSERT_TRUE(Play());
  ExpectTheReferenceLoan(record, built);
  // A finished entry leaves the console in graphics mode, while a stopped one still shows the
  // form.
  EXPECT_EQ(console.screen().mode(), DisplayMode::Graphics);
}

TEST_F(EnterNewDataTest, EnterOnTheEmptyBalanceAsksForItAgain) {
  machine.Type("\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Please enter a number indicating the original mortgage balance.");
  EXPECT_EQ(EditedField(), std::make_pair(4, 50));
}

TEST_F(EnterNewDataTest, ABalanceHeldIsKeptByEnterAndLettersOverItAreRefusedSilently) {
  record.originalBalance = 5000;
  machine.Type("abc\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "");
  EXPECT_EQ(EditedField(), std::make_pair(4, 50));

  // The letters are refused again, and the second Enter then accepts the 5000 that is still held
  // and moves on to the term on row 6.
  machine.Type("abc\n\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(record.originalBalance, 5000);
  EXPECT_EQ(EditedField(), std::make_pair(6, 50));
  EXPECT_EQ(ScreenRow(4), Line({{10, "Original Mortgage Balance:"}, {49, " 5000"}}));
}

// Above the largest balance the figures would no longer be exact: refused,
// original or outstanding, with the limit on row 24, and nothing stored.
TEST_F(EnterNewDataTest, ABalanceAboveTheLargestIsRefusedWithTheLimit) {
  // The second figure is one cent above the limit. Exactly 1,000,000,000 is accepted further down.
  for (const char* typed : {"99999999999999999999", "1000000000.01"}) {
    machine.Type(std::string(typed) + "\n");
    ASSERT_FALSE(Play());
    EXPECT_EQ(ScreenRow(24), "Enter a balance of at most 1,000,000,000") << typed;
    EXPECT_EQ(EditedField(), std::make_pair(4, 50)) << typed;
    EXPECT_EQ(record.originalBalance, 0) << typed;
  }
  // The four answers in front are needed because the outstanding balance, the fifth field, has the
  // same limit as the original one.
  machine.Type(ReferenceKeys(4) + "99999999999999999999\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Enter a balance of at most 1,000,000,000");
  EXPECT_EQ(EditedField(), std::make_pair(14, 50));

  machine.Type("1000000000\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(record.originalBalance, 1e9);
}

TEST_F(EnterNewDataTest, EnterKeepsTheTermOfTheFirstRun) {
  machine.Type("100000\n\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(record.termMonths, 360);
  EXPECT_EQ(EditedField(), std::make_pair(8, 50));
}

TEST_F(EnterNewDataTest, ARewrittenValueLeavesNothingOfTheOldOneBeside) {
  // The old value is longer than the new one, so digits left standing after the 5 would show up in
  // the row.
  record.originalBalance = 123456.789;
  machine.Type("5\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(4), Line({{10, "Original Mortgage Balance:"}, {49, " 5"}}));
}

TEST_F(EnterNewDataTest, ARateOutsideOneToTwentyIsRefusedAndStaysRefused) {
  machine.Type(ReferenceKeys(2) + "25\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Enter a RATE between 1 and 20");
  EXPECT_EQ(EditedField(), std::make_pair(8, 50));

  // The refused rate stays held, so Enter alone is refused again.
  machine.Type(ReferenceKeys(2) + "25\n\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Enter a RATE between 1 and 20");
  EXPECT_EQ(EditedField(), std::make_pair(8, 50));
  EXPECT_EQ(ScreenRow(10), Line({{10, "Monthly Payment:"}, {49, FreeFormat(0.0)}}))
      << "no payment is solved from a refused rate";

  // The first two lie just outside the limits, by 0.01 on either side; 1 and 20 themselves are
  // accepted in the next test.
  for (const char* rate : {"0.99", "20.01", "0", "-3"}) {
    machine.Type(ReferenceKeys(2) + rate + "\n");
    ASSERT_FALSE(Play());
    EXPECT_EQ(ScreenRow(24), "Enter a RATE between 1 and 20") << rate;
    EXPECT_EQ(EditedField(), std::make_pair(8, 50)) << rate;
  }

  // The second character is the letter O, not a zero. Text that is no number gets a different
  // message from a number out of range.
  machine.Type(ReferenceKeys(2) + "1O\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24),
            "Enter a number indicating the interest rate of your mortgage (10.5 = 10.5%)");
}

TEST_F(EnterNewDataTest, TheRateLimitsAreAcceptedAndThePaymentShownAtOnce) {
  const struct {
    std::string rate;
    double payment;
  } cases[] = {{"1", 321.64}, {"2.875", 414.89}, {"4", 477.42}, {"20", 1671.02}, {"10", 877.57}};
  for (const auto& c : cases) {
    machine.Type(ReferenceKeys(2) + c.rate + "\n");
    ASSERT_FALSE(Play());
    // The cursor goes from the rate on row 8 to the payments made on row 12. The payment on row 10
    // is worked out from the first three answers and is not a field to type in.
    EXPECT_EQ(EditedField(), std::make_pair(12, 50)) << c.rate;
    EXPECT_DOUBLE_EQ(LevelPayment(record).value(), c.payment) << c.rate;
    EXPECT_EQ(ScreenRow(10), Line({{10, "Monthly Payment:"}, {49, FreeFormat(c.payment)}}))
        << c.rate;
    EXPECT_EQ(ScreenRow(24), "") << c.rate;
  }
}

TEST_F(EnterNewDataTest, PaymentsMadeMayEqualTheTermButNotExceedIt) {
  machine.Type(ReferenceKeys(3) + "360\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(EditedField(), std::make_pair(14, 50));
  EXPECT_EQ(record.paymentsMade, 360);
  EXPECT_EQ(PaymentsRemaining(record), 0);
  // The payment was rounded down: 3.86 is still owed after the last one.
  EXPECT_EQ(ScreenRow(14), Line({{10, "Outstanding Balance:"}, {49, " 3.86"}}));

  machine.Type(ReferenceKeys(3) + "361\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "The number of payments should be less than 360");
  EXPECT_EQ(EditedField(), std::make_pair(12, 50));

  // The refused count stays held, so Enter alone is refused again.
  machine.Type(ReferenceKeys(3) + "361\n\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "The number of payments should be less than 360");
  EXPECT_EQ(EditedField(), std::make_pair(12, 50));
}

TEST_F(EnterNewDataTest, PaymentsMadeAreRolledForwardAndTheBalanceShownInWholeCents) {
  const struct {
    std::string made;
    double balance;
    std::string shown;
  } cases[] = {
      {"", 100000, " 100000"},  // empty keeps 0 and still rolls forward
      {"1", 99955.76, " 99955.76"},
      {"12", 99444.13, " 99444.13"},
  };
  // One payment from 100,000 at 10 percent: interest 833.33, principal 877.57 - 833.33 = 44.24,
  // balance 99,955.76.
  for (const auto& c : cases) {
    machine.Type(ReferenceKeys(3) + c.made + "\n");
    ASSERT_FALSE(Play());
    EXPECT_NEAR(record.outstandingBalance, c.balance, 1e-6) << c.made;
    EXPECT_EQ(ScreenRow(14), Line({{10, "Outstanding Balance:"}, {49, c.shown}})) << c.made;
    EXPECT_EQ(ScreenRow(12),
              Line({{10, "Number of Payments Made:"}, {49, FreeFormat(record.paymentsMade)}}))
        << c.made;
  }
}

TEST_F(EnterNewDataTest, ATypedOutstandingBalanceIsStoredAsTypedAndShownInWholeCents) {
  machine.Type(ReferenceKeys(4) + "99.999\n");
  ASSERT_FALSE(Play());
  // The record keeps the third decimal while the form cuts it off: 99.999 shows as 99.99 and is
  // not rounded up to 100.
  EXPECT_EQ(record.outstandingBalance, 99.999);
  EXPECT_EQ(ScreenRow(14), Line({{10, "Outstanding Balance:"}, {49, " 99.99"}}));
  EXPECT_EQ(EditedField(), std::make_pair(16, 42));

  // A comma is not accepted as a thousands separator; the answer is refused as not being a number.
  machine.Type(ReferenceKeys(4) + "99,000\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24),
            "Enter a number representing the remaining balance of your mortgage loan.");
  EXPECT_EQ(EditedField(), std::make_pair(14, 50));
}

TEST_F(EnterNewDataTest, TwoDigitYearsAreMadeFourDigits) {
  const struct {
    std::string typed;
    int16_t year;
  } cases[] = {{"93", 1993},   {"5", 2005},    {"0", 2000},  {"30", 2030},
               {"31", 1931},   {"99", 1999},   {"100", 100}, {"1959", 1959},
               {"1960", 1960}, {"2024", 2024}, {"-5", 1995}, {"9949", 9949}};
  // Years 0 to 30 become 2000 to 2030 and 31 to 99 become 1931 to 1999, while 100 and above stay
  // as typed. The highest year accepted is 9949: a schedule of 600 months from December 9949 ends
  // in November 9999, still four digits.
  for (const auto& c : cases) {
    machine.Type(ReferenceKeys(7) + c.typed + "\n");
    ASSERT_FALSE(Play());
    EXPECT_EQ(record.entryYear, c.year) << c.typed;
    EXPECT_EQ(EditedField(), std::make_pair(18, 30)) << c.typed;
    // FreeFormat puts a blank after the number as well. It is taken off the expected text because
    // the screen row comes back without blanks at its end.
    EXPECT_EQ(ScreenRow(16).substr(57), FreeFormat(c.year).substr(0, FreeFormat(c.year).size() - 1))
        << c.typed;
  }
}

TEST_F(EnterNewDataTest, MonthThirteenAndDayThirtyTwoAreRefused) {
  machine.Type(ReferenceKeys(5) + "13\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Enter a Month number from 1 to 12");
  EXPECT_EQ(EditedField(), std::make_pair(16, 42));

  machine.Type(ReferenceKeys(5) + "x\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24),
            "Enter a number representing the month of your next payment:  2 = Feburary");

  machine.Type(ReferenceKeys(6) + "32\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Enter the due date between 1 and 31");
  EXPECT_EQ(EditedField(), std::make_pair(16, 50));

  machine.Type(ReferenceKeys(6) + "x\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Enter the day of the month your payment is due.");
}

TEST_F(EnterNewDataTest, DayThirtyOneOfFebruaryIsAccepted) {
  // The day is checked against 1 to 31 and not against the month, and the schedule carries such a
  // day through unchanged.
  machine.Type(ReferenceKeys(5) + "2\n31\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(record.entryMonth, 2);
  EXPECT_EQ(record.entryDay, 31);
  EXPECT_EQ(EditedField(), std::make_pair(16, 59));
}

TEST_F(EnterNewDataTest, TheDateFieldsStayBetweenTheirLabels) {
  // The month field has three columns before the next label, so 1234 is held as 123 and refused.
  // Three backspaces empty the field for the 12. The day field is as narrow: 3.005 is cut to 3.0,
  // which gives day 3.
  machine.Type(ReferenceKeys(5) + "1234\n" + "\b\b\b12\n" + "3.005\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(record.entryMonth, 12);
  EXPECT_EQ(record.entryDay, 3);
  EXPECT_EQ(ScreenRow(16), Line({{10, "Date of Next Payment:"},
                                 {35, "Month:"},
                                 {41, " 12"},
                                 {45, "Day:"},
                                 {49, " 3"},
                                 {53, "Year:"},
                                 {58, " 0"}}));
}

TEST_F(EnterNewDataTest, AnExtraAmountAboveZeroFillsEveryMonthOfTheTermInWholeDollars) {
  machine.Type(ReferenceKeys(10) + "100.5\n");
  ASSERT_FALSE(Play());
  for (int month = 1; month <= 360; ++month) ASSERT_EQ(record.extraPayments(month), 100) << month;
  // The fill stops at the term of 360, although the schedule of this loan has a month 361.
  EXPECT_EQ(record.extraPayments(361), 0);
  EXPECT_EQ(ScreenRow(22), Line({{10, "Optional Additional Payment:"}, {48, " 100.5"}}));
}

// Only a typed amount changes the month table: a positive one takes the place
// of the earlier level in the term and keeps the lump sums, 0 empties the
// table, a negative one and Enter leave it as it is.
TEST_F(EnterNewDataTest, WhatTheExtraAmountDoesToTheMonthTable) {
  const struct {
    std::string typed;
    int16_t month1, month20, month400;
  } cases[] = {{"50", 50, 5000, 7}, {"0", 0, 0, 0}, {"-5", 7, 5000, 7}, {"", 7, 5000, 7}};
  // The table starts with the level of 7 in months 1 to 400 and a lump sum of 5000 in month 20.
  // Typing 50 changes month 1 but leaves month 20, which differs from the old level, and month
  // 400, which is past the 360-month term. Typing 0 clears all three.
  for (const auto& c : cases) {
    record.optionalExtraPayment = 7;
    for (int month = 1; month <= 400; ++month) record.extraPayments(month) = 7;
    record.extraPayments(20) = 5000;
    machine.Type(ReferenceKeys(10) + c.typed + "\n");
    ASSERT_FALSE(Play());
    EXPECT_EQ(record.extraPayments(1), c.month1) << c.typed;
    EXPECT_EQ(record.extraPayments(20), c.month20) << c.typed;
    EXPECT_EQ(record.extraPayments(400), c.month400) << c.typed;
  }
}

TEST_F(EnterNewDataTest, TheLumpSumAnswerIsYOrN) {
  machine.Type(ReferenceKeys(11) + "x\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Will you be entering lump sum payments? Enter Y or N.");
  EXPECT_EQ(EditedField(), std::make_pair(23, 49));

  // Enter alone cannot leave it while nothing valid was answered.
  machine.Type(ReferenceKeys(11) + "yes\n\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(EditedField(), std::make_pair(23, 49));

  machine.Type(ReferenceKeys(11) + "y\n");
  ASSERT_FALSE(Play());
  // The lower-case answer is stored as a capital, and a yes goes on to the lump sum grid, whose
  // heading is on row 2.
  EXPECT_EQ(record.lumpSumAnswer, "Y");
  EXPECT_EQ(ScreenRow(2), "Enter lump sum payments in the month and year they are made.");
}

TEST_F(EnterNewDataTest, ASecondEntryShowsTheValuesHeldAndEnterKeepsEachOfThem) {
  machine.Type(ReferenceKeys(12));
  ASSERT_TRUE(Play());
  // No keys are left for this run, so it draws the form with the held values and stops at the
  // first field.
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(4), Line({{10, "Original Mortgage Balance:"}, {49, " 100000"}}));
  EXPECT_EQ(ScreenRow(10),
            Line({{10, "Monthly Payment:"}, {49, FreeFormat(built.monthlyPayment)}}));
  EXPECT_EQ(ScreenRow(16), Line({{10, "Date of Next Payment:"},
                                 {35, "Month:"},
                                 {41, " 12"},
                                 {45, "Day:"},
                                 {49, " 15"},
                                 {53, "Year:"},
                                 {58, " 1995"}}));
  EXPECT_EQ(ScreenRow(18), Line({{10, "Client's Name:"}, {30, "Jane Doe"}}));
  EXPECT_EQ(ScreenRow(23), Line({{10, "Lump Sum Payments: (Y - N):"}, {49, "N"}}));

  // One Enter for each of the twelve fields. The N held from the first entry is accepted as well,
  // so no grid opens.
  machine.Type(std::string(12, '\n'));
  ASSERT_TRUE(Play());
  ExpectTheReferenceLoan(record, built);
}

// Input the later steps cannot use is refused where it is typed, nothing of it
// is stored, and the same field is edited again.
TEST_F(EnterNewDataTest, UnusableEntriesAreRefusedOnTheSpot) {
  const auto balance = [](const LoanTerms& r) { return r.originalBalance; };
  // The return type is spelled out because the table below holds plain function pointers returning
  // double, and a lambda converts to such a pointer only if its own return type is the same.
  const auto term = [](const LoanTerms& r) -> double { return r.termMonths; };
  const auto made = [](const LoanTerms& r) -> double { return r.paymentsMade; };
  const auto outstanding = [](const LoanTerms& r) { return r.outstandingBalance; };
  const auto year = [](const LoanTerms& r) -> double { return r.entryYear; };
  const auto extra = [](const LoanTerms& r) { return r.optionalExtraPayment; };
  const struct {
    // How many reference answers come before the field under test.
    std::size_t fieldsBefore;
    std::vector<std::string> typed;
    std::string message;
    std::pair<int, int> field;
    double (*held)(const LoanTerms&);
    // The value the field must still have after the refusal. For the outstanding balance this is
    // not its start value but the 100000 rolled forward from the payments made, which the fourth
    // answer has already stored.
    double heldBefore;
  } fields[] = {
      {0, {"0", "-5"}, "Enter a balance greater than 0", {4, 50}, balance, 0},
      {1,
       {"0", "0.5", "481", "40000", "-2"},
       "Enter a term from 1 to 480 months",
       {6, 50},
       term,
       360},
      {3, {"-1", "-40000"}, "The number of payments cannot be below 0", {12, 50}, made, 0},
      {3, {"40000"}, "The number of payments should be less than 360", {12, 50}, made, 0},
      {4,
       {"1000000"},
       "The monthly payment does not pay off this balance within 600 months",
       {14, 50},
       outstanding,
       100000},
      {4, {"0", "-5000"}, "Enter a balance greater than 0", {14, 50}, outstanding, 100000},
      // The longest schedule from a later year would print five-digit years.
      {7,
       {"9950", "40000", "10000", "-3000"},
       "Enter a year between 1 and 9949",
       {16, 59},
       year,
       0},
      {10,
       {"32768", "32767.5", "-32769"},
       "Enter an extra amount between -32768 and 32767",
       {22, 49},
       extra,
       0},
  };
  for (const auto& c : fields) {
    for (const std::string& typed : c.typed) {
      // Each entry gets its own machine, console, terms and plan, hiding those of the fixture, so
      // that nothing kept from one refused answer can affect the next.
      HeadlessPlatform machine;
      TextConsole console{machine};
      auto terms = std::make_unique<LoanTerms>();
      const auto held = std::make_unique<LoanPlan>();
      machine.Type(ReferenceKeys(c.fieldsBefore) + typed + "\n");
      try {
        EnterNewData(console, *terms, *held);
        // Every entry here has to be refused, and the form must then wait for another answer until
        // the keys run out. Getting past the call means that the answer was accepted.
        ADD_FAILURE() << typed << ": the sequence went on to the end";
      } catch (const SessionEnded&) {
      }
      EXPECT_EQ(testing::Row(console.screen(), 24), c.message) << typed;
      EXPECT_EQ(std::make_pair(console.screen().cursorRow(), console.screen().cursorColumn()),
                c.field)
          << typed;
      EXPECT_EQ(c.held(*terms), c.heldBefore) << typed;
    }
  }
}

// A balance whose level payment rounds to nothing, or to no more than its
// interest, is refused once the payment is solved; the user corrects it from
// the balance on instead of being held at the outstanding balance for good.
TEST_F(EnterNewDataTest, ALoanItsPaymentCannotRepayGoesBackToTheBalance) {
  // The last solves to 16.67 a month, its first month's interest.
  for (const std::string tiny : {"0.01\n360\n10\n", "1\n360\n10\n", "1000\n480\n20\n"}) {
    SCOPED_TRACE(tiny);
    machine.Type(tiny);
    ASSERT_FALSE(Play());
    EXPECT_EQ(ScreenRow(24),
              "This monthly payment cannot pay off the loan: enter a larger balance");
    EXPECT_EQ(EditedField(), std::make_pair(4, 50));

    // After the refusal the form continues at the balance within the same run, so the complete set
    // of twelve answers has to follow the three that failed.
    machine.Type(tiny + ReferenceKeys(12));
    ASSERT_TRUE(Play());
    EXPECT_EQ(record.originalBalance, 100000);
    EXPECT_DOUBLE_EQ(built.monthlyPayment, 877.57);
    EXPECT_EQ(record.outstandingBalance, 100000);
  }
}

// Enter on the payments made keeps them and a balance typed on its own; a
// count typed again rolls the balance forward from it.
TEST_F(EnterNewDataTest, EnterOnThePaymentsMadeKeepsABalanceTypedOnItsOwn) {
  machine.Type(ReferenceKeys(4) + "95000\n" + ReferenceKeysFrom(5));
  ASSERT_TRUE(Play());
  ASSERT_EQ(record.outstandingBalance, 95000);

  machine.Type(std::string(12, '\n'));
  ASSERT_TRUE(Play());
  EXPECT_EQ(record.outstandingBalance, 95000);

  // Three times Enter for balance, term and rate, a typed 0 for the payments made, and Enter for
  // the eight fields left. The 0 equals the value held, but typing it still replaces the 95000 by
  // the balance worked out from the original 100000.
  machine.Type("\n\n\n0\n" + std::string(8, '\n'));
  ASSERT_TRUE(Play());
  EXPECT_EQ(record.outstandingBalance, 100000);
}

TEST_F(EnterNewDataTest, ARefusedEntryIsFollowedByTheNextAttempt) {
  // Each refused answer, 0 for the balance and 481 for the term, is followed directly by the right
  // one for the same field, so nothing else has to be typed again.
  machine.Type("0\n" + ReferenceKeys(1) + "481\n" + ReferenceKeysFrom(1));
  ASSERT_TRUE(Play());
  EXPECT_EQ(record.originalBalance, 100000);
  EXPECT_EQ(record.termMonths, 360);
  EXPECT_EQ(built.scheduleLength, 361);
}

TEST_F(EnterNewDataTest, TheLongestTermIsTaken) {
  machine.Type(ReferenceKeys(1) + "480\n" + ReferenceKeysFrom(2));
  ASSERT_TRUE(Play());
  EXPECT_EQ(record.termMonths, 480);
  EXPECT_EQ(record.extraPayments(480), 100);
  // Not an exact length, since the rounding of the payment may add a month after the 480th.
  EXPECT_GE(built.scheduleLength, 480);
}

TEST_F(EnterNewDataTest, AMonthOrDayTooLongForItsFieldIsCutAtTheLabel) {
  machine.Type(ReferenceKeys(5) + "40000\n");
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "Enter a Month number from 1 to 12");
  // The substring covers columns 41 to 48. Three digits of the five fit in columns 42 to 44, and
  // the label that follows stays whole.
  EXPECT_EQ(ScreenRow(16).substr(40, 8), " 400Day:");
}

TEST_F(EnterNewDataTest, NamesHoldAtMostFiftyOneCharacters) {
  const std::string name(60, 'a');
  machine.Type(ReferenceKeys(8) + name + "\n" + name + "\n");
  ASSERT_FALSE(Play());
  // The names start on column 30, and 30 + 51 - 1 = 80 is the last column of the row; a longer one
  // would run into row 19.
  EXPECT_EQ(record.clientName, std::string(51, 'a'));
  EXPECT_EQ(record.streetAddress, std::string(51, 'a'));
  EXPECT_EQ(ScreenRow(18), Line({{10, "Client's Name:"}, {30, std::string(51, 'a')}}));
  EXPECT_EQ(ScreenRow(19), "");
}

// Negative lump sums can keep the optional plan owing past the tables; the
// schedules are not built and the entry goes back to the balance and extras.
TEST_F(EnterNewDataTest, ExtrasThatNeverPayTheLoanOffSendTheEntryBack) {
  // Insert carries the amount on to later months, and End leaves the grid. With -877 added, the
  // payment of 877.57 shrinks to 0.57 a month against 833.33 of interest, so the optional balance
  // grows instead of falling.
  const std::string toTheGrid = ReferenceKeys(11) + "y\n" + "-877";
  machine.Type(toTheGrid).Extended(scan::Insert).Extended(scan::End);
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "These payments do not pay off the loan within 600 months");
  EXPECT_EQ(ScreenRow(1),
            Line({{8, "Mortgage Input Screen--Enter New Values or Change Existing Values"}}));
  EXPECT_EQ(EditedField(), std::make_pair(22, 49));
  // The failed build leaves an empty plan, so no figures from it can be shown as results.
  EXPECT_EQ(built.scheduleLength, 0);

  // A new level amount keeps the lump sum: the grid mends it.
  machine.Type(toTheGrid).Extended(scan::Insert).Extended(scan::End);
  // The entry went back to the extra amount, so these keys answer that field, the lump sum
  // question and the grid, in this order.
  machine.Type("100\ny\n100").Extended(scan::Insert).Extended(scan::End);
  ASSERT_TRUE(Play());
  EXPECT_EQ(built.scheduleLength, 361);
  EXPECT_EQ(built.optionalPayoffMonth, 231);
  EXPECT_EQ(record.extraPayments(1), 100);
}

// A lump sum below zero that outweighs the rest would have the reports tell of
// a payoff "-1 years" earlier: refused, back at the extra amount.
TEST_F(EnterNewDataTest, ExtrasThatPayTheLoanOffLaterSendTheEntryBackToTheExtraAmount) {
  // The level of 0 leaves -500 in month 1 as the one extra. The optional plan then falls behind
  // the traditional one and gathers interest on the difference, which puts its payoff later.
  const std::string toTheGrid = ReferenceKeys(10) + "0\n" + "y\n" + "-500";
  machine.Type(toTheGrid).Extended(scan::End);
  ASSERT_FALSE(Play());
  EXPECT_EQ(ScreenRow(24), "These extra payments would pay the loan off later, not sooner");
  EXPECT_EQ(EditedField(), std::make_pair(22, 49));

  // After the refusal two Enters keep the level of 0 and the Y, which opens the grid again. The 0
  // typed there replaces the -500, so both plans end in the same month.
  machine.Type(toTheGrid)
      .Extended(scan::End)
      .Type(
          "\n\n"
          "0")
      .Extended(scan::End);
  ASSERT_TRUE(Play());
  EXPECT_EQ(built.optionalPayoffMonth, built.traditionalPayoffMonth);
}

// Editing again starts from the amounts as entered, not from the payoff month
// cut to what its final payment needed, so Enter through every field builds
// the same plan again.
TEST_F(EnterNewDataTest, EnterThroughEveryFieldRebuildsTheSamePlanWithItsLumpSums) {
  // In the grid the Enter before 5000 moves from month 1 to month 2, which is where the lump sum
  // is expected below.
  machine.Type(ReferenceKeys(10) + "100\n" + "y\n" + "\n5000").Extended(scan::End);
  ASSERT_TRUE(Play());
  // A copy is needed because the second run builds into the same plan object and would overwrite
  // the figures to compare with.
  const auto first = std::make_unique<LoanPlan>(built);
  const ScheduleRow lastRow = built.schedule(first->optionalPayoffMonth);
  // Twelve Enters keep the fields. The last one accepts the Y held and opens the grid, which End
  // leaves without a change.
  machine.Type(std::string(12, '\n')).Extended(scan::End);
  ASSERT_TRUE(Play());
  EXPECT_EQ(record.extraPayments(2), 5000);
  EXPECT_EQ(built.optionalPayoffMonth, first->optionalPayoffMonth);
  EXPECT_EQ(built.totalOptionalInterest, first->totalOptionalInterest);
  EXPECT_EQ(built.schedule(first->optionalPayoffMonth).OptionalPayment, lastRow.OptionalPayment);
}

}  // namespace
}  // namespace prepay
