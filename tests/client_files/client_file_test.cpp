#include "client_files/client_file.h"

#include <gtest/gtest.h>

#include <string>

#include "compute/loan_computation.h"
#include "support/loan.h"

namespace prepay {
namespace {

using testing::TypedLoan;

struct Case {
  TypedLoan terms;
  std::vector<std::pair<int, int16_t>> lumpSums;  // schedule month, amount
  std::optional<double> investmentRate;
};

std::unique_ptr<LoanPlan> Entered(const Case& c) {
  prepay::LoanTerms terms = testing::EnteredTerms(c.terms);
  for (const auto& [month, amount] : c.lumpSums) terms.extraPayments(month) = amount;
  terms.investmentRate = c.investmentRate;
  return testing::PlanOf(terms);
}

LoadedClient Read(const std::string& text) {
  auto read = ReadClientFile(text, "client.toml");
  if (const auto* problem = (read ? nullptr : &read.error()))
    ADD_FAILURE() << problem->line << ": " << problem->what << "\n" << text;
  return (std::move(read)).value();
}

// Every value the program uses comes back as it was: the entered values to
// the last bit, the month table as entered (a lump sum in the last month of
// the term too), the names' letters beyond ASCII and the rate.
TEST(ClientFile, WhatIsWrittenReadsBackAsTheSameLoan) {
  const Case cases[] = {
      {{}, {}, std::nullopt},
      {{.balance = 87500.00,
        .rate = 7.125,
        .term = 180,
        .paymentsMade = 12,
        .month = 2,
        .day = 28,
        .year = 2027,
        .extra = 75,
        .client = "Jos\u00e9 N\u00fa\u00f1ez",
        .address = "4 Ca\u00f1\u00f3n Road, \"B\" \\ 2"},
       {{17, 5000}, {168, 2500}, {5, 0}},
       8.125},
      {{.balance = 120000.37,
        .rate = 9.75,
        .term = 240,
        .month = 1,
        .year = 2031,
        .extra = 0,
        .client = "\u0141ukasz",
        .address = ""},
       {{1, 1000}, {240, -3}, {239, 12}},
       0},
      // A year below 30, as a negative year typed gives: no two-digit rule.
      {{.term = 120, .year = 5}, {{3, 700}}, std::nullopt},
      {{.term = 120, .year = 45}, {}, std::nullopt},
      // The largest balance taken, and one with every digit a double holds:
      // each must be written as a numeral the reader takes back.
      {{.balance = 1e9, .rate = 9.75, .term = 241, .extra = 0}, {}, 4.5e-7},
      {{.balance = 987654321.12345678, .rate = 9.75, .term = 241, .extra = 0}, {}, 4.5e-7},
  };
  for (const Case& c : cases) {
    const auto model = Entered(c);
    const std::string text = ClientFileText(model->terms);
    const LoadedClient loaded = Read(text);
    const LoanPlan& want = *model;
    const LoanPlan& got = *loaded.plan;
    EXPECT_EQ(got.terms.originalBalance, want.terms.originalBalance);
    EXPECT_EQ(got.terms.termMonths, want.terms.termMonths);
    EXPECT_EQ(got.terms.interestRate, want.terms.interestRate);
    EXPECT_EQ(got.terms.paymentsMade, want.terms.paymentsMade);
    EXPECT_EQ(got.terms.outstandingBalance, want.terms.outstandingBalance);
    EXPECT_EQ(got.nextPaymentYear, want.nextPaymentYear);
    EXPECT_EQ(got.nextPaymentMonth, want.nextPaymentMonth);
    EXPECT_EQ(got.nextPaymentDay, want.nextPaymentDay);
    EXPECT_EQ(got.terms.clientName, want.terms.clientName);
    EXPECT_EQ(got.terms.streetAddress, want.terms.streetAddress);
    EXPECT_EQ(got.terms.optionalExtraPayment, want.terms.optionalExtraPayment);
    EXPECT_EQ(got.monthlyPayment, want.monthlyPayment);
    EXPECT_EQ(got.optionalPayoffMonth, want.optionalPayoffMonth);
    EXPECT_EQ(got.terms.investmentRate, c.investmentRate);
    for (int month = 1; month <= want.terms.termMonths; ++month)
      EXPECT_EQ(got.terms.extraPayments(month), want.terms.extraPayments(month)) << month;
    EXPECT_EQ(ClientFileText(got.terms), text);
  }
}

// The adviser's notes come back exactly, whatever they hold, and a note of
// several lines is written one line a line.
TEST(ClientFile, NotesAreKeptExactly) {
  const std::string loan =
      "original_balance = 100000\nterm_months = 360\ninterest_rate = 10\n"
      "next_payment = \"1995-12-15\"\n";
  const std::string notes[] = {
      "",
      "Call back in May",
      "Two lines\nthe second \"quoted\" \\ and\ttabbed",
      "Ends in a line break\n",
      "\"\"\" three quotes\n\r\n CR LF, \x01 and caf\u00e9\n\n",
  };
  for (const std::string& note : notes) {
    SCOPED_TRACE(note);
    prepay::LoanTerms terms = Read(loan).plan->terms;
    terms.notes = note;
    const std::string text = ClientFileText(terms);
    const LoadedClient read = Read(text);
    EXPECT_EQ(read.plan->terms.notes, note);
    EXPECT_EQ(ClientFileText(read.plan->terms), text);
  }
  EXPECT_EQ(Read(loan + "notes = '''\nfirst\nsecond'''\n").plan->terms.notes, "first\nsecond");
  const std::string written = ClientFileText(Read(loan + "notes = \"a\\nb\"\n").plan->terms);
  EXPECT_NE(written.find("notes = \"\"\"\na\nb\"\"\"\n"), std::string::npos) << written;
}

TEST(ClientFile, TheLayoutIsTheOneScriptsWrite) {
  const auto model = Entered({{.balance = 87500.00,
                               .rate = 7.125,
                               .term = 180,
                               .paymentsMade = 0,
                               .month = 2,
                               .day = 28,
                               .year = 2027,
                               .extra = 75,
                               .client = "Lee Sample",
                               .address = "4 Oak Road"},
                              {{17, 5000}},
                              8});
  EXPECT_EQ(ClientFileText(model->terms),
            "# prepay client file\n"
            "client = \"Lee Sample\"\n"
            "address = \"4 Oak Road\"\n"
            "original_balance = 87500\n"
            "term_months = 180\n"
            "interest_rate = 7.125\n"
            "payments_made = 0\n"
            "# outstanding_balance 87500 is rolled forward from payments_made\n"
            "next_payment = \"2027-02-28\"\n"
            "extra_monthly = 75\n"
            "investment_rate = 8\n"
            "\n"
            "[[lump_sum]]\n"
            "month = \"2028-06\"\n"
            "amount = 5000\n");
}

// A value is taken as the same text typed on the input screen would be, and
// the values not given are those the input screen starts from.
TEST(ClientFile, ValuesNotGivenAreThoseOfTheInputScreen) {
  const LoadedClient loaded = Read(
      "original_balance = 100000\nterm_months = 360\ninterest_rate = 10\n"
      "next_payment = 1995-12-15\n");
  const auto typed = testing::EnterLoan({.extra = 0, .client = "", .address = ""});
  const LoanPlan& got = *loaded.plan;
  EXPECT_EQ(got.terms.outstandingBalance, typed->terms.outstandingBalance);
  EXPECT_EQ(got.terms.optionalExtraPayment, 0);
  EXPECT_EQ(got.terms.lumpSumAnswer, "N");
  EXPECT_EQ(got.terms.clientName, "");
  EXPECT_EQ(got.scheduleLength, typed->scheduleLength);
  EXPECT_FALSE(got.terms.investmentRate);
}

// Whether the balance was entered on its own is what the file says, also when
// the figure equals the rolled-forward balance; a file without the mark reads
// a figure that differs as entered, as files always did.
TEST(ClientFile, TheFileSaysWhetherTheBalanceWasEnteredOnItsOwn) {
  const std::string loan =
      "original_balance = 30000\nterm_months = 360\ninterest_rate = 5\n"
      "next_payment = \"2027-01-15\"\n";
  const struct {
    std::string balance;
    bool entered;
  } cases[] = {
      {"", false},
      {"outstanding_balance = 30000\n", false},
      {"outstanding_balance = 29000\n", true},
      {"outstanding_balance = 30000\noutstanding_balance_entered = true\n", true},
      {"outstanding_balance = 29000\noutstanding_balance_entered = true\n", true},
      {"outstanding_balance = 30000\noutstanding_balance_entered = false\n", false},
      {"outstanding_balance_entered = false\n", false},
  };
  for (const auto& c : cases) {
    const LoadedClient loaded = Read(loan + c.balance);
    EXPECT_EQ(loaded.plan->terms.outstandingBalanceEntered, c.entered) << c.balance;
    const std::string again = ClientFileText(loaded.plan->terms);
    EXPECT_EQ(Read(again).plan->terms, loaded.plan->terms) << again;
  }

  const struct {
    std::string balance;
    std::string what;
  } refused[] = {
      {"outstanding_balance = 30000\noutstanding_balance_entered = 1\n",
       "6: outstanding_balance_entered must be true or false"},
      {"outstanding_balance_entered = true\n",
       "5: outstanding_balance_entered needs outstanding_balance"},
      {"outstanding_balance = 29000\noutstanding_balance_entered = false\n",
       "6: outstanding_balance is not the rolled-forward balance, yet "
       "outstanding_balance_entered is false"},
  };
  for (const auto& c : refused) {
    auto read = ReadClientFile(loan + c.balance, "client.toml");
    ASSERT_TRUE(!read.ok()) << c.balance;
    const ClientFileProblem& problem = read.error();
    EXPECT_EQ(std::to_string(problem.line) + ": " + problem.what, c.what);
  }
}

// A bad key is quoted only as far as a message line can hold, in the main
// table and in a lump sum alike.
TEST(ClientFile, AnUnknownKeyIsQuotedAtMostAShortPiece) {
  const std::string key(1 << 20, 'k');
  const std::string loan =
      "original_balance = 1000\nterm_months = 12\ninterest_rate = 5\n"
      "next_payment = \"2000-01-01\"\n";
  for (const std::string& text :
       {loan + key + " = 1\n", loan + "[[lump_sum]]\nmonth = \"2000-02\"\n" + key + " = 1\n"}) {
    auto read = ReadClientFile(text, "client.toml");
    ASSERT_TRUE(!read.ok());
    EXPECT_EQ(read.error().what, "unknown key " + std::string(40, 'k') + "...");
  }
}

// Letters beyond ASCII where the parser looks for whitespace (outside a
// string, after a backslash in a multi-line string) are refused with their
// line, as any broken file is; inside strings they are the names' letters.
TEST(ClientFile, LettersBeyondAsciiOutsideTextAreRefusedWithTheirLine) {
  const std::string loan =
      "original_balance = 1000\nterm_months = 12\ninterest_rate = 5\n"
      "next_payment = \"2000-01-01\"\n";
  const struct {
    std::string text;
    int line;
  } refused[] = {
      {"\u00e9 = 1\n", 1},
      {loan + "client = 1\u00e9\n", 5},
      {loan + "client = \"A\" \u00e9\n", 5},
      {loan + "\u30a2\n", 5},
      {loan + "\ufe00 = 1\n", 5},
      {loan + "client = \"\"\"A\\\u00e9\"\"\"\n", 5},
  };
  for (const auto& c : refused) {
    auto read = ReadClientFile(c.text, "client.toml");
    ASSERT_TRUE(!read.ok()) << c.text;
    EXPECT_EQ(read.error().line, c.line) << c.text;
  }
  EXPECT_EQ(Read(loan + "client = \"\"\"\\\n  \u00c9mile\"\"\"\n").plan->terms.clientName,
            "\u00c9mile");
}

}  // namespace
}  // namespace prepay
