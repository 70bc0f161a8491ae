// The goals of the comparison of payment strategies in the client file: kept
// as written, and refused where the question screen refuses the same value.
#include <gtest/gtest.h>

#include <string>

#include "client_files/client_file.h"
#include "data_entry/strategy_questions.h"
#include "support/export_files.h"
#include "support/loan.h"
#include "support/report_run.h"

namespace prepay {
namespace {

Result<LoadedClient, ClientFileProblem> ReadWith(const std::string& lines) {
  return ReadClientFile(testing::ClientFile({}, lines), "client.toml");
}

// The question screen given the answers, then Enter for whatever it asks again.
StrategyGoals Asked(const std::string& keys) {
  testing::ReportRun run;
  run.machine.Type(keys + std::string(8, '\n'));
  return AskStrategyGoals(run.console, {}, 12);
}

TEST(StrategyGoalsFile, TheGoalsAreSavedAndReadBack) {
  LoanTerms terms = testing::EnteredTerms();
  terms.strategyGoals = {7, CalendarMonth{2012, 3}, 45000.5};
  const std::string text = ClientFileText(terms);
  EXPECT_NE(
      text.find("thirteenth_month = 7\ntarget_payoff = \"2012-03\"\ntarget_saving = 45000.5\n"),
      std::string::npos)
      << text;
  auto read = ReadClientFile(text, "client.toml");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().plan->terms.strategyGoals, terms.strategyGoals);
  // None set: none written.
  terms.strategyGoals = {};
  const std::string none = ClientFileText(terms);
  for (const char* key : {"thirteenth_month", "target_payoff", "target_saving"})
    EXPECT_EQ(none.find(key), std::string::npos) << key;
}

struct GoalCase {
  const char* fileLine;
  const char* typed;  // the same value on the question screen
  bool accepted;
};

TEST(StrategyGoalsFile, TheFileRefusesWhatTheQuestionScreenRefuses) {
  const GoalCase cases[] = {
      {"thirteenth_month = 1", "1\n", true},
      {"thirteenth_month = 12", "12\n", true},
      {"thirteenth_month = 13", "13\n", false},
      {"thirteenth_month = -1", "-1\n", false},
      {"target_payoff = \"2010-06\"", "\n6\n2010\n", true},
      {"target_payoff = \"2010-13\"", "\n13\n2010\n", false},
      {"target_payoff = \"9949-12\"", "\n12\n9949\n", true},
      {"target_payoff = \"9950-01\"", "\n1\n9950\n", false},
      {"target_saving = 1", "\n\n1\n", true},
      {"target_saving = 99999999", "\n\n99999999\n", true},
      {"target_saving = 100000000", "\n\n100000000\n", false},
      {"target_saving = -5", "\n\n-5\n", false},
  };
  for (const GoalCase& c : cases) {
    SCOPED_TRACE(c.fileLine);
    EXPECT_EQ((ReadWith(std::string(c.fileLine) + "\n")).ok(), c.accepted);
    EXPECT_EQ(Asked(c.typed) != StrategyGoals{}, c.accepted);
  }
}

TEST(StrategyGoalsFile, ARefusalNamesTheLineAndTheLimits) {
  const auto read = ReadWith("target_payoff = \"June 2010\"\n");
  ASSERT_TRUE(!read.ok());
  const ClientFileProblem& problem = read.error();
  EXPECT_EQ(problem.line, 9);
  EXPECT_EQ(problem.what, "target_payoff must be a month \"YYYY-MM\" with a year from 1 to 9949");
}

TEST(StrategyGoalsFile, TheQuestionScreenKeepsOrClearsWhatIsSaved) {
  const StrategyGoals saved{3, CalendarMonth{2015, 5}, 20000.0};
  testing::ReportRun keep;
  keep.machine.Type("\n\n\n");
  EXPECT_EQ(AskStrategyGoals(keep.console, saved, 12), saved);
  testing::ReportRun clear;
  clear.machine.Type("0\n0\n0\n");
  EXPECT_EQ(AskStrategyGoals(clear.console, saved, 12), StrategyGoals{});
  // A new month keeps the saved year when Enter is pressed at the year.
  testing::ReportRun month;
  month.machine.Type("\n9\n\n\n");
  EXPECT_EQ(AskStrategyGoals(month.console, saved, 12).targetPayoff, (CalendarMonth{2015, 9}));
}

}  // namespace
}  // namespace prepay
