// Mortgage insurance and the recast in the client file: kept as written, and
// refused with the line and the reason.
#include <gtest/gtest.h>

#include <string>

#include "client_files/client_file.h"
#include "support/export_files.h"
#include "support/loan.h"

namespace prepay {
namespace {

// Puts the given lines into the default loan's client file and reads the whole. The Result is
// handed back unopened, so a test can look at either the plan or the refusal.
Result<LoadedClient, ClientFileProblem> ReadWith(const std::string& lines) {
  return ReadClientFile(testing::ClientFile({}, lines), "client.toml");
}

TEST(InsuranceRecastFile, EveryValueIsSavedAndReadBack) {
  LoanTerms terms = testing::EnteredTerms();
  // The last value, pmi_request, is false and still gets a line in the expected text, while a loan
  // with nothing set writes no such key: an answer of no is kept apart from no answer.
  terms.insurance = {125000, 118000.5, true, 61.25, false};
  terms.recast = {CalendarMonth{1997, 3}, 250};
  const std::string text = ClientFileText(terms);
  EXPECT_NE(text.find("home_price = 125000\nappraised_value = 118000.5\nrefinanced = true\n"
                      "pmi_monthly = 61.25\npmi_request = false\nrecast_month = \"1997-03\"\n"
                      "recast_fee = 250\n"),
            std::string::npos)
      << text;
  auto read = ReadClientFile(text, "client.toml");
  // Must end the test on failure, since value() is taken next; the streamed error() is evaluated
  // only when the assertion fails.
  ASSERT_TRUE(read.ok()) << read.error().what;
  const LoanPlan& plan = *read.value().plan;
  EXPECT_EQ(plan.terms.insurance, terms.insurance);
  EXPECT_EQ(plan.terms.recast, terms.recast);
  EXPECT_TRUE(plan.insurance);
  // None set: none written.
  const std::string none = ClientFileText(testing::EnteredTerms());
  for (const char* key : {"home_price", "appraised_value", "refinanced", "pmi_monthly",
                          "pmi_request", "recast_month", "recast_fee"})
    EXPECT_EQ(none.find(key), std::string::npos) << key;
}

TEST(InsuranceRecastFile, ARefusalNamesTheLineAndWhy) {
  // The dates sit on both sides of a limit. 1995-12 is the first payment month and 1995-11 the one
  // before it; 2025-12 comes 360 months after the first, one past 360 payments. 2015-02 comes 230
  // months after the first, so it is month 231 itself and is refused, while 2015-01 passes.
  const struct {
    const char* lines;
    const char* problem;  // empty: accepted
  } cases[] = {
      {"home_price = 150000\npmi_monthly = 0.01\n", ""},
      {"home_price = 0\n", "home_price must be above 0 and at most 99999999"},
      {"appraised_value = -1\n", "appraised_value must be above 0 and at most 99999999"},
      {"appraised_value = 100000000\n", "appraised_value must be above 0 and at most 99999999"},
      {"pmi_monthly = 0\n", "pmi_monthly must be above 0 and at most 99999"},
      {"pmi_monthly = 100000\n", "pmi_monthly must be above 0 and at most 99999"},
      {"refinanced = 1\n", "refinanced must be true or false"},
      {"pmi_request = \"yes\"\n", "pmi_request must be true or false"},
      {"recast_fee = 0\n", ""},
      {"recast_fee = -5\n", "recast_fee must be from 0 to 99999"},
      {"recast_fee = 100000\n", "recast_fee must be from 0 to 99999"},
      {"recast_month = \"1995-12\"\n", ""},
      {"recast_month = \"1995-11\"\n", "recast_month 1995-11 is not a payment month of the plan"},
      {"recast_month = \"2025-12\"\n", "recast_month 2025-12 is not a payment month of the plan"},
      // The reference loan's optional plan is paid off in its 231st month, February 2015.
      {"recast_month = \"2015-01\"\n", ""},
      {"recast_month = \"2015-02\"\n", "recast_month 2015-02 is not before the plan is paid off"},
      {"recast_month = \"1996-13\"\n", "recast_month must be a payment month \"YYYY-MM\""},
      {"recast_month = 1996\n", "recast_month must be a quoted text"},
      {"recast_taken = true\n", "recast_taken needs recast_month"},
      {"recast_month = \"1997-01\"\nrecast_taken = 1\n", "recast_taken must be true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const auto read = ReadWith(c.lines);
    // An accepted case ends here, as it has no error() to compare.
    if (*c.problem == '\0') {
      EXPECT_TRUE(read.ok());
      continue;
    }
    ASSERT_TRUE(!read.ok());
    EXPECT_EQ(read.error().what, c.problem);
    EXPECT_EQ(read.error().line,
              std::string(c.lines).find('\n') + 1 == std::string(c.lines).size() ? 9 : 10);
  }
}

TEST(InsuranceRecastFile, ARecastTakenAsThePlanIsKeptAndBuiltAgain) {
  LoanTerms terms = testing::EnteredTerms();
  terms.recast = {CalendarMonth{1997, 3}, 0, true};
  const std::string text = ClientFileText(terms);
  EXPECT_NE(text.find("recast_month = \"1997-03\"\nrecast_taken = true\n"), std::string::npos)
      << text;
  auto read = ReadClientFile(text, "client.toml");
  ASSERT_TRUE(read.ok());
  const LoanPlan& plan = *read.value().plan;
  EXPECT_TRUE(plan.terms.recast.taken);
  // Ends the test if the plan has no recast, since the next line dereferences it to compare the
  // computed values.
  ASSERT_TRUE(plan.recast);
  EXPECT_EQ(*plan.recast, *testing::PlanOf(terms)->recast);
}

// The plan read is the one the computation builds of the terms read, whatever
// is set after the plan check (the plan checked is carried, not built again).
TEST(InsuranceRecastFile, ThePlanReadIsThePlanOfTheTermsRead) {
  for (const char* lines :
       {"",
        "investment_rate = 8.25\nnotes = \"call in May\"\n"
        "thirteenth_month = 7\ntarget_saving = 45000.5\n",
        "home_price = 125000\nappraised_value = 118000.5\npmi_monthly = 61.25\n",
        "recast_month = \"1997-03\"\nrecast_fee = 250\n",
        "recast_month = \"1997-03\"\nrecast_taken = true\n"}) {
    auto read = ReadWith(lines);
    ASSERT_TRUE(read.ok()) << lines << read.error().what;
    const LoanPlan& plan = *read.value().plan;
    // PlanOf computes afresh from the terms just read, so a plan part left stale by a key applied
    // later would show as a difference.
    EXPECT_TRUE(plan == *testing::PlanOf(plan.terms)) << lines;
  }
}

TEST(InsuranceRecastFile, AMonthLeavingNoMonthOfTheTermIsRefused) {
  testing::TypedLoan loan;
  // The payments run from December 1995 to November 1997, so the recast month is the 24th and
  // last. With no extra payment the payoff stays after that month, and the refusal is the one
  // about the term, not the one about payoff.
  loan.term = 24;
  loan.extra = 0;
  // December 1995 is the first of 24 payments, paid off in the 25th month.
  const auto read =
      ReadClientFile(testing::ClientFile(loan, "recast_month = \"1997-11\"\n"), "client.toml");
  ASSERT_TRUE(!read.ok());
  EXPECT_EQ(read.error().what, "recast_month 1997-11 leaves no month of the term to pay");
}

}  // namespace
}  // namespace prepay
