// Mortgage insurance and a recast typed through the keys on choice 12's
// screen, then choice 11's comparison with both sections on the screen and
// on the printer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compute/strategy_comparison.h"
#include "export/plan_printout.h"
#include "reports/strategy_comparison.h"
#include "support/client_files.h"
#include "support/loan.h"
#include "support/reference_keys.h"
#include "support/screen_text.h"
#include "support/session.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;

// Choice 12: a price of 120,000, no appraisal, no refinance, 45.50 a month,
// cancellation asked for, a recast after March 1997 for 250; then a key.
constexpr const char* kInsurance = "12\n120000\n\n\n45.50\n\n3\n1997\n250\n ";
// Choice 11 without goals at the rate 8.
constexpr const char* kCompare = "11\n\n\n\n8\n";

// Returns the rows of the first recorded screen that holds the text, or an empty string if none
// does. It sees only what RecordShownScreens kept, so a test must turn recording on before Play.
// As the first match wins, the text has to be one that no earlier screen shows.
std::string ScreenWith(const HeadlessPlatform& machine, const std::string& text) {
  for (const Screen& shown : machine.shownScreens()) {
    const std::string rows = testing::Rows(shown);
    if (rows.find(text) != std::string::npos)
      return rows;
  }
  return "";
}

// Joins lines the way a recorded screen reads back, with trailing blanks cut and a newline after
// each. For a line of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so an
// empty row is left.
std::string Expected(const std::vector<std::string>& lines) {
  std::string expected;
  for (const std::string& line : lines)
    expected += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  return expected;
}

TEST(InsuranceRecastSession, TheAnswersMakeThePlanAndChoiceElevenShowsBothSections) {
  testing::Session session;
  session.machine.RecordShownScreens();
  session.machine.Type("x").Type(testing::ReferenceKeys(12)).Type(kInsurance);
  // After S the two blanks pass the pauses after the table and the insurance page; the Enter
  // answers the question of which row to take without naming one, and 99 then ends the session
  // from the menu.
  session.machine.Type(kCompare).Type("S\n").Type("  ").Type("\n99\n");
  ASSERT_EQ(session.Play(), 0);

  const LoanTerms& terms = session.run.plan.terms;
  EXPECT_EQ(terms.insurance.homePrice, 120000);
  EXPECT_EQ(terms.insurance.appraisedValue, std::nullopt);
  EXPECT_EQ(terms.insurance.monthlyPremium, 45.50);
  EXPECT_TRUE(terms.insurance.request);
  EXPECT_EQ(terms.recast.month, (CalendarMonth{1997, 3}));
  EXPECT_EQ(terms.recast.fee, 250);
  // The terms hold the answers; this is the result built from them, which stays empty when there
  // is no insurance.
  ASSERT_TRUE(session.run.plan.insurance);

  const std::string answered = ScreenWith(session.machine, "The insurance ends with payment");
  EXPECT_NE(answered.find("The recast payment is"), std::string::npos) << answered;

  // Computed anew from the session's plan with what was typed at choice 11: no goals and the rate
  // 8.
  const std::vector<StrategyRow> rows = CompareStrategies(session.run.plan, {}, 8);
  ASSERT_EQ(rows.back().strategy, Strategy::KeepPayment);
  // The table's first page, with the recast rows, then the sections below the question.
  const std::string table = ScreenWith(session.machine, "Ways to Pay Off Early");
  const std::string tableLines = Expected(StrategyComparisonLines(rows, {}, 12, 8));
  // Only the start is compared, since the screen may show more below these lines; a screen not
  // found gives an empty string and fails here without throwing.
  EXPECT_EQ(table.substr(0, tableLines.size()), tableLines);
  EXPECT_NE(table.find(" 6. Recast"), std::string::npos) << table;
  EXPECT_NE(table.find(" 7. No recast"), std::string::npos) << table;
  // Each section on a page of its own, every line within the screen.
  const std::vector<std::string> insurance = InsuranceSectionLines(session.run.plan, rows);
  const std::string insuranceShown = ScreenWith(session.machine, "Mortgage Insurance, Way by Way");
  EXPECT_EQ(insuranceShown.substr(0, Expected(insurance).size()), Expected(insurance));
  EXPECT_NE(
      insuranceShown.find("$45.50 a month; original value $120,000.00; cancelled on request."),
      std::string::npos)
      << insuranceShown;
  const std::vector<std::string> recast = RecastSectionLines(session.run.plan, rows);
  const std::string recastShown = ScreenWith(session.machine, "Take which row as the plan");
  EXPECT_EQ(recastShown.substr(0, Expected(recast).size()), Expected(recast));
  EXPECT_NE(recastShown.find("Recast after Mar 1997, or Keep the Payment"), std::string::npos);
  for (const std::vector<std::string>* lines : {&insurance, &recast}) {
    for (const std::string& line : *lines) EXPECT_LE(line.size(), 78u) << line;
  }
}

TEST(InsuranceRecastSession, OnThePrinterTheSectionsFollowTheTableInOneJob) {
  // The process id keeps simultaneous test runs apart, and clearing the folder first keeps an old
  // job from being counted.
  const fs::path folder =
      fs::temp_directory_path() / ("prepay-insurance-jobs-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The shell replaces $$ with its own process id, so each start of the command writes its own
  // file and the number of files is the number of jobs.
  testing::Session session("|cat > " + (folder / "job-$$").string());
  session.machine.Type("x").Type(testing::ReferenceKeys(12)).Type(kInsurance);
  session.machine.Type(kCompare).Type("P\n");
  // The idle polls give the command time to finish before 99. No page keys are typed, unlike on
  // the screen.
  session.machine.NoKey(50).Type("99\n");
  ASSERT_EQ(session.Play(), 0);
  std::vector<std::string> jobs;
  for (const auto& entry : fs::directory_iterator(folder))
    jobs.push_back(testing::FileBytes(entry.path()));
  fs::remove_all(folder);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], PrintStrategyComparison(session.run.plan, {8}, PrinterCharset::Utf8).bytes);
  EXPECT_NE(jobs[0].find("Mortgage Insurance, Way by Way"), std::string::npos);
  EXPECT_NE(jobs[0].find("or Keep the Payment"), std::string::npos);
  EXPECT_EQ(jobs[0].substr(jobs[0].size() - 3), "\f\r\n");
}

TEST(InsuranceRecastSession, ARefusedAnswerIsToldAndAskedAgainAndNothingChanges) {
  testing::Session session;
  session.machine.RecordShownScreens();
  // A price of 0 clears; -5 is refused, then kept; a premium of 100000 is
  // refused; a recast in November 2030 is after the term; 0 clears it.
  session.machine.Type("x").Type(testing::ReferenceKeys(12));
  session.machine.Type("12\n-5\n\n\n\n100000\n\n\n11\n2030\n0\n\n ").Type("99\n");
  ASSERT_EQ(session.Play(), 0);
  EXPECT_EQ(session.run.plan.terms.insurance, MortgageInsurance{});
  EXPECT_EQ(session.run.plan.terms.recast, RecastTerms{});
  EXPECT_FALSE(session.run.plan.insurance);
  EXPECT_NE(
      ScreenWith(session.machine, "Enter an amount above 0 and up to 99999999, or 0 for none"), "");
  // 100000 is one above the premium's limit, which is lower than the price's; the comma after
  // 99999 keeps the search from matching the longer number.
  EXPECT_NE(ScreenWith(session.machine, "Enter an amount above 0 and up to 99999, or 0 for none"),
            "");
  // Payments start in December 1995, so even the 361st falls in December 2025, well before the
  // month typed.
  EXPECT_NE(ScreenWith(session.machine,
                       "November 2030 is not a payment month of the plan: another, or 0"),
            "");
}

}  // namespace
}  // namespace prepay

namespace prepay {
namespace {

TEST(InsuranceRecastSession, TheRecastRowTakenIsTheClientsPlan) {
  testing::Session session;
  session.machine.Type("x").Type(testing::ReferenceKeys(12)).Type(kInsurance);
  session.machine.Type(kCompare).Type("S\n").Type("  ").Type("6\n ").Type("99\n");
  ASSERT_EQ(session.Play(), 0);
  EXPECT_TRUE(session.run.plan.terms.recast.taken);
  ASSERT_TRUE(session.run.plan.recast);
  // The comparison is made again from the changed plan. Its first row must end when the plan
  // itself does, and in the same month as the recast row, which is number 6 on the screen and
  // rows[5] here.
  const std::vector<StrategyRow> rows = CompareStrategies(session.run.plan, {}, 8);
  EXPECT_EQ(session.run.plan.optionalPayoffMonth, rows.front().built.payoffMonth);
  EXPECT_EQ(rows.front().built.payoffMonth, rows[5].built.payoffMonth);
  EXPECT_EQ(session.run.plan.recast->payment, rows[5].recast->newPayment);
}

}  // namespace
}  // namespace prepay
