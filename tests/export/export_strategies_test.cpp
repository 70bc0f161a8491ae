// The comparison of payment strategies in the JSON export.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "export/json_export.h"
#include "support/export_files.h"
#include "support/json_schema.h"
#include "support/loan.h"

namespace prepay {
namespace {

// Returns the whole export and not just the rows, so that tests can compare a row with the summary
// and plan figures beside it. The investment rate is 8.
nlohmann::ordered_json Strategies(const StrategyGoals& goals) {
  LoanTerms terms = testing::EnteredTerms();
  terms.strategyGoals = goals;
  const auto plan = testing::PlanOf(terms);
  return nlohmann::ordered_json::parse(PlanJson(*plan, {8}));
}

// The payoff and saving goals each add a row after the five standing ones, while the goal left
// unset changes nothing in the list of names.
TEST(ExportStrategies, OneObjectARowTheGoalsOnlyWhenSet) {
  const nlohmann::ordered_json json = Strategies({std::nullopt, CalendarMonth{2010, 6}, 50000.0});
  const nlohmann::ordered_json& rows = json["strategies"];
  std::vector<std::string> names;
  for (const auto& row : rows) names.push_back(row["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"current", "none", "one_twelfth", "thirteenth",
                                             "biweekly", "target_payoff", "target_saving"}));
  const std::vector<std::string> keys = {"name",
                                         "level_extra",
                                         "total_extra",
                                         "payoff_month",
                                         "payoff_date",
                                         "interest_saved",
                                         "present_value",
                                         "equivalent_rate_of_return",
                                         "pmi_end_payment_number",
                                         "pmi_premiums_remaining",
                                         "pmi_premiums_saved",
                                         "reachable"};
  // The order of the keys is checked too. This works only with ordered_json, since the plain json
  // type would sort them by name.
  for (const auto& row : rows) {
    std::vector<std::string> got;
    for (const auto& [key, value] : row.items()) got.push_back(key);
    EXPECT_EQ(got, keys) << row.dump();
    // Seven characters is the form YYYY-MM, without a day.
    EXPECT_TRUE(row["payoff_date"].is_string() && row["payoff_date"].get<std::string>().size() == 7)
        << row.dump();
  }
  EXPECT_EQ(Strategies({})["strategies"].size(), 5u);
}

// The current row repeats figures the export gives elsewhere, so the two places must agree. The
// plan without extra payments invests nothing, so it has no rate of return to state, and null is
// not the same as 0.
TEST(ExportStrategies, TheCurrentRowIsTheSummarysAndNoneHasNoRateOfReturn) {
  const nlohmann::ordered_json json = Strategies({});
  const nlohmann::ordered_json& current = json["strategies"][0];
  EXPECT_EQ(current["level_extra"], 100);
  EXPECT_EQ(current["total_extra"], json["optional"]["total_extra"]);
  EXPECT_EQ(current["payoff_month"], json["optional"]["payoff_month"]);
  // The plan's own payoff date has a day, and the first seven characters leave the year and month
  // that the row gives.
  EXPECT_EQ(current["payoff_date"],
            json["optional"]["payoff_date"].get<std::string>().substr(0, 7));
  EXPECT_EQ(current["interest_saved"], json["interest_saved"]);
  EXPECT_EQ(current["present_value"], json["summary"]["present_value"]);
  EXPECT_EQ(current["equivalent_rate_of_return"], json["summary"]["equivalent_rate_of_return"]);
  EXPECT_EQ(current["reachable"], true);
  const nlohmann::ordered_json& none = json["strategies"][1];
  EXPECT_EQ(none["total_extra"], 0);
  EXPECT_EQ(none["interest_saved"], 0);
  EXPECT_TRUE(none["equivalent_rate_of_return"].is_null());
  // Thirteenth and biweekly have no one amount.
  EXPECT_TRUE(json["strategies"][3]["level_extra"].is_null());
  EXPECT_TRUE(json["strategies"][4]["level_extra"].is_null());
}

// No payment plan can meet a payoff month that is already past for this loan. The row is still
// written, with its name and reachable false, and its figures are null instead of missing.
TEST(ExportStrategies, AGoalNotReachableHasNoFigures) {
  const nlohmann::ordered_json json =
      Strategies({std::nullopt, CalendarMonth{1990, 1}, std::nullopt});
  // With no other goal set, the payoff goal follows the five standing rows at index 5.
  const nlohmann::ordered_json& goal = json["strategies"][5];
  EXPECT_EQ(goal["name"], "target_payoff");
  EXPECT_EQ(goal["reachable"], false);
  for (const char* key : {"level_extra", "total_extra", "payoff_month", "payoff_date",
                          "interest_saved", "present_value", "equivalent_rate_of_return"})
    EXPECT_TRUE(goal[key].is_null()) << key;
}

// The three sets cover no goals, goals that can be met, and goals that cannot, such as saving 1e9
// in interest. The last puts nulls where the others have figures, and the schema has to accept
// both.
TEST(ExportStrategies, MatchTheSchemaWithGoalsMetAndMissed) {
  const auto folder = testing::ExportFolder();
  const StrategyGoals goalSets[] = {
      {},
      {int16_t{3}, CalendarMonth{2010, 6}, 50000.0},
      {std::nullopt, CalendarMonth{1990, 1}, 1e9},
  };
  int written = 0;
  for (const StrategyGoals& goals : goalSets) {
    const auto path = folder / ("plan" + std::to_string(++written) + ".json");
    testing::WriteFile(path, Strategies(goals).dump());
    EXPECT_EQ(testing::JsonSchemaProblems(path), "") << path;
  }
}

}  // namespace
}  // namespace prepay
