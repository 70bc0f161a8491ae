// Menu choice 11 typed through the keys: the comparison on the screen and on
// the printer, and a row taken as the client's plan.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/client_keeping.h"
#include "app/main_menu.h"
#include "client_files/client_file.h"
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

// The reference loan typed, then choice 11 with a 13th payment in June, a
// payoff goal of June 2010, a saving goal of 50,000 and the rate 8.
constexpr const char* kChoice = "11\n6\n6\n2010\n50000\n8\n";

const StrategyGoals kGoals{6, CalendarMonth{2010, 6}, 50000.0};

// The first screen shown that holds `text` on `row`, or anywhere when `row` is 0.
const Screen* ShownHolding(const HeadlessPlatform& machine, const std::string& text, int row = 0) {
  for (const Screen& shown : machine.shownScreens()) {
    const std::string rows = row ? testing::Row(shown, row) : testing::Rows(shown);
    if (rows.find(text) != std::string::npos)
      return &shown;
  }
  return nullptr;
}

// The screen as it stood when the adviser was asked which row to take.
std::string ScreenAtTheRowQuestion(const HeadlessPlatform& machine) {
  const Screen* asked = ShownHolding(machine, "Take which row as the plan");
  return asked ? testing::Rows(*asked) : "";
}

TEST(StrategySession, TheComparisonOnTheScreenAsksWhichRowToTake) {
  testing::Session session;
  session.machine.RecordShownScreens();
  session.machine.Type("x").Type(testing::ReferenceKeys(12)).Type(kChoice).Type("S\n\n99\n");
  ASSERT_EQ(session.Play(), 0);
  const std::string screen = ScreenAtTheRowQuestion(session.machine);
  ASSERT_FALSE(screen.empty());
  const std::vector<StrategyRow> rows = CompareStrategies(session.run.plan, kGoals, 8);
  std::string expected;
  for (const std::string& line : StrategyComparisonLines(rows, kGoals, 6, 8))
    expected += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  EXPECT_EQ(screen.substr(0, expected.size()), expected);
  // The current row is the summary's: 100 a month, 23,000 in all, February
  // 2015, 10 years and 10 months sooner, 76,143 at 8 %, 15.66 %.
  EXPECT_NE(
      screen.find(" 1. Current        $100   $23,000 Feb 2015 10y 10m   $90,511   $76,143  15.66%"),
      std::string::npos)
      << screen;
  EXPECT_NE(
      screen.find(" 2. None             $0        $0 Dec 2025   0y 0m        $0        $0       -"),
      std::string::npos);
  EXPECT_TRUE(session.machine.printed().empty());
  // Nothing was taken: the plan is the one entered.
  EXPECT_EQ(session.run.plan.terms.optionalExtraPayment, 100);
  EXPECT_EQ(session.run.plan.terms.strategyGoals, kGoals);
}

// The second time, every question offers the last answer, the rate too: Enter
// throughout keeps them all, and the file's rate is not lost to a 0.
TEST(StrategySession, EnterAtEveryQuestionKeepsTheGoalsAndTheRate) {
  testing::Session session;
  session.machine.Type("x").Type(testing::ReferenceKeys(12)).Type(kChoice).Type("S\n\n");
  session.machine.Type("11\n\n\n\n\n\nS\n\n99\n");
  ASSERT_EQ(session.Play(), 0);
  EXPECT_EQ(session.run.plan.terms.strategyGoals, kGoals);
  EXPECT_EQ(session.run.plan.terms.investmentRate, 8);
}

TEST(StrategySession, OnThePrinterTheComparisonIsOneJobEndingInAFormFeed) {
  const fs::path folder =
      fs::temp_directory_path() / ("prepay-strategy-jobs-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  testing::Session session("|cat > " + (folder / "job-$$").string());
  session.machine.Type("x").Type(testing::ReferenceKeys(12)).Type(kChoice).Type("P\n");
  session.machine.NoKey(50).Type("99\n");
  ASSERT_EQ(session.Play(), 0);
  std::vector<std::string> jobs;
  for (const auto& entry : fs::directory_iterator(folder))
    jobs.push_back(testing::FileBytes(entry.path()));
  fs::remove_all(folder);
  ASSERT_EQ(jobs.size(), 1u);
  LoanPlan plan = session.run.plan;
  plan.terms.strategyGoals = kGoals;
  EXPECT_EQ(jobs[0], PrintStrategyComparison(plan, {8}, PrinterCharset::Utf8).bytes);
  EXPECT_EQ(jobs[0].substr(jobs[0].size() - 3), "\f\r\n");
  EXPECT_NE(jobs[0].find("Biweekly"), std::string::npos);
}

TEST(StrategySession, ARowTakenAsThePlanIsSavedAndTheReportsShowIt) {
  const fs::path path = testing::ClientFolder() / "client.toml";
  testing::Session session;
  auto opened = OpenClient(path);
  ASSERT_TRUE(opened) << opened.error().message;
  AttachClient(session.run, std::move(*opened));
  session.machine.RecordShownScreens();
  // Row 9 does not exist, F1 shows the help, then row 3 (one twelfth).
  session.machine.Type("x").Type(testing::ReferenceKeys(12)).Type(kChoice).Type("S\n9\n");
  session.machine.Extended(scan::F1).Type(" 3\n ");
  ASSERT_FALSE(session.Play().has_value());

  const std::vector<StrategyRow> rows = CompareStrategies(*testing::EnterLoan(), kGoals, 8);
  const StrategyRow& oneTwelfth = rows[2];
  ASSERT_EQ(oneTwelfth.strategy, Strategy::OneTwelfth);
  EXPECT_EQ(session.run.plan.optionalPayoffMonth, oneTwelfth.built.payoffMonth);
  EXPECT_EQ(session.run.plan.terms.extraPayments(1), 73);

  bool helpShown = false;
  for (const Screen& shown : session.machine.shownScreens())
    helpShown = helpShown ||
                testing::Rows(shown).find("Taking a strategy as the plan") != std::string::npos;
  EXPECT_TRUE(helpShown);

  const std::string saved = testing::FileBytes(path);
  EXPECT_NE(saved.find("extra_monthly = 73\n"), std::string::npos) << saved;
  EXPECT_NE(
      saved.find("thirteenth_month = 6\ntarget_payoff = \"2010-06\"\ntarget_saving = 50000\n"),
      std::string::npos)
      << saved;
  EXPECT_EQ(saved.find("[[lump_sum]]"), std::string::npos);
  session.run.clientFile.reset();
  auto read = ReadClient(path.string());
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read->plan->optionalPayoffMonth, oneTwelfth.built.payoffMonth);
  EXPECT_EQ(read->plan->terms.extraPayments, oneTwelfth.table);
}

// A row that pays off before the client's recast month cannot keep the month
// (the file would be refused when read again): it is dropped, and row 24 says
// so while it waits for the key that goes back to the menu.
TEST(StrategySession, ARowPaidOffBeforeTheRecastMonthSaysItDroppedTheMonth) {
  const fs::path path = testing::ClientFolder() / "client.toml";
  testing::WriteFile(
      path,
      "original_balance = 20000\nterm_months = 360\ninterest_rate = 5\n"
      "next_payment = \"2027-01-15\"\nrecast_month = \"2049-06\"\nrecast_fee = 100\n");
  testing::Session session;
  auto opened = OpenClient(path);
  ASSERT_TRUE(opened) << opened.error().message;
  AttachClient(session.run, std::move(*opened));
  session.machine.RecordShownScreens();
  // A key turns to the recast page; row 6 pays off by the goal, June 2040.
  session.machine.Type("x" + std::string(12, '\n')).Type("11\n6\n6\n2040\n50000\n8\nS\n 6\n");
  session.machine.Type(" 99\n");
  ASSERT_EQ(session.Play(), 0);

  bool told = false;
  for (const Screen& shown : session.machine.shownScreens())
    told = told || testing::Row(shown, 24).starts_with(
                       "Recast month June 2049 is outside the plan now: dropped (press a key)");
  EXPECT_TRUE(told);
  EXPECT_FALSE(session.run.plan.terms.recast.month);
  EXPECT_EQ(session.run.plan.terms.optionalExtraPayment, 63);
  const std::string saved = testing::FileBytes(path);
  EXPECT_EQ(saved.find("recast_month"), std::string::npos) << saved;
}

// The row taken is told on row 24 below the comparison, which stays as it
// stood when the row was asked for: nothing scrolls away.
TEST(StrategySession, TheRowTakenIsToldOnRowTwentyFourBelowTheComparisonAsShown) {
  const struct {
    const char* name;
    std::string file;  // empty: a new client file
    std::string keys;
    std::string firstRow;  // the top of the page that asks for the row
    std::string told;
  } cases[] = {
      {"a row taken", "", "x" + testing::ReferenceKeys(12) + kChoice + "S\n 3\n",
       "                   Ways to Pay Off Early, Side by Side",
       "   One twelfth is now the client's plan.  Press a key."},
      {"a row that drops the recast month",
       "original_balance = 20000\nterm_months = 360\ninterest_rate = 5\n"
       "next_payment = \"2027-01-15\"\nrecast_month = \"2049-06\"\nrecast_fee = 100\n",
       "x" + std::string(12, '\n') + "11\n6\n6\n2040\n50000\n8\nS\n 6\n",
       "                  Recast after Jun 2049, or Keep the Payment",
       "Recast month June 2049 is outside the plan now: dropped (press a key)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = testing::ClientFolder() / "client.toml";
    if (!c.file.empty())
      testing::WriteFile(path, c.file);
    testing::Session session;
    auto opened = OpenClient(path);
    ASSERT_TRUE(opened) << opened.error().message;
    AttachClient(session.run, std::move(*opened));
    session.machine.RecordShownScreens();
    session.machine.Type(c.keys).Type(" 99\n");
    ASSERT_EQ(session.Play(), 0);

    const std::string question = "   Take which row as the plan (Enter for none)?";
    const Screen* asked = ShownHolding(session.machine, question);
    const Screen* told = ShownHolding(session.machine, c.told, 24);
    ASSERT_TRUE(asked && told);
    EXPECT_EQ(testing::Row(*asked, 1), c.firstRow);
    int askedRow = 1;
    while (askedRow < kScreenRows && !testing::Row(*asked, askedRow).starts_with(question))
      ++askedRow;
    EXPECT_EQ(testing::Rows(*told, 1, askedRow - 1), testing::Rows(*asked, 1, askedRow - 1));
    EXPECT_TRUE(testing::Row(*told, askedRow).starts_with(question)) << testing::Rows(*told);
    EXPECT_TRUE(testing::Row(*told, 24).starts_with(c.told)) << testing::Rows(*told);
  }
}

TEST(StrategySession, TheMenuIsTheOldOneWithChoiceElevenOnRowSixteen) {
  HeadlessPlatform machine;
  prepay::Run run(machine);
  machine.Type("99\n");
  MainMenu(run);
  EXPECT_EQ(testing::Rows(run.console.screen(), 1, 21),
            "\n"
            "-----------  Monthly and Optional Payment Comparison Options  -----------\n"
            "\n"
            "\n"
            "               1. Display Cover Sheet\n"
            "               2. Explain Optional Payments\n"
            "               3. Graph Home Equity Increases\n"
            "               4. Annual Table of Loan Balances\n"
            "               5. Annual Table of Equity Increases\n"
            "               6. Graph Interest Payments\n"
            "               7. Monthly & Optional Details\n"
            "               8. Summary\n"
            "               9. Amortization Schedules\n"
            "\n"
            "              10. Enter New Data\n"
            "              11. Compare Payment Strategies\n"
            "              99. Exit\n"
            "\n"
            "             100. Send Form Feed to PRINTER\n"
            "\n"
            "     Enter Option Number:? 99\n");
}

}  // namespace
}  // namespace prepay
