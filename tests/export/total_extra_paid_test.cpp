// The extras a plan paid, to the cent, as the glance page, the comparison's
// own plan and the JSON export give them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "compute/loan_rules.h"
#include "compute/plan_analysis.h"
#include "export/client_edition_figures.h"
#include "export/json_export.h"
#include "support/loan.h"

namespace prepay {
namespace {

struct PaidCase {
  std::string name;
  LoanTerms terms;
  // The final payment pays more than its level payment.
  bool finalCarriesExtra;
};

LoanTerms WithExtra(double extra) {
  LoanTerms terms = testing::EnteredTerms();
  terms.optionalExtraPayment = extra;
  ApplyExtraPayment(terms, extra);
  return terms;
}

LoanTerms WithLumpSum(int month, int16_t amount, LoanTerms terms = testing::EnteredTerms()) {
  terms.extraPayments(month) = amount;
  terms.lumpSumAnswer = "Y";
  return terms;
}

// The third lump sum is more than the balance still owed.
LoanTerms LumpSumsBeyondTheBalance() {
  LoanTerms terms = testing::EnteredTerms();
  for (int month : {100, 101, 102}) terms = WithLumpSum(month, 32000, terms);
  return terms;
}

LoanTerms RecastTaken() {
  LoanTerms terms = WithLumpSum(12, 20000);
  terms.recast = {CalendarMonth{1997, 1}, 250};
  terms.recast.taken = true;
  return terms;
}

std::vector<PaidCase> PaidCases() {
  return {{"reference", testing::EnteredTerms(), false},
          {"extra_250", WithExtra(250), true},
          {"extra_1000", WithExtra(1000), true},
          {"odd_extra_100_5", WithExtra(100.5), false},
          {"lump_sum_30000", WithLumpSum(100, 30000), true},
          {"lump_sums_beyond_the_balance", LumpSumsBeyondTheBalance(), true},
          {"recast_taken", RecastTaken(), true}};
}

// The level payments through the payoff, the recast one after a recast.
double LevelPaid(const LoanPlan& plan) {
  double paid = 0;
  for (int month = 1; month <= plan.optionalPayoffMonth; ++month)
    paid +=
        plan.recast && month > plan.recast->afterMonth ? plan.recast->payment : plan.monthlyPayment;
  return paid;
}

TEST(TotalExtraPaid, TheGlancePageTheOwnPlanRowAndTheExportAgree) {
  for (const PaidCase& c : PaidCases()) {
    SCOPED_TRACE(c.name);
    const auto plan = testing::PlanOf(c.terms);
    ASSERT_GT(plan->optionalPayoffMonth, 0);
    const ClientEditionFigures figures =
        ClientEditionFiguresOf(*plan, AnalysePlan(*plan, 8), {8}, "", {});
    ASSERT_FALSE(figures.strategies.empty());
    EXPECT_EQ(figures.strategies.front().totalExtra, figures.totalExtra);

    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(PlanJson(*plan, {8}));
    EXPECT_EQ(json["strategies"][0]["name"], "current");
    EXPECT_EQ(json["strategies"][0]["total_extra"], json["optional"]["total_extra"]);
    EXPECT_EQ(json["optional"]["total_extra"].get<double>(), figures.totalExtra);

    // What the optional plan paid beyond its level payments: the balance and
    // its interest, when the final payment too paid more than its level one.
    if (c.finalCarriesExtra) {
      EXPECT_NEAR(figures.totalExtra,
                  c.terms.outstandingBalance + plan->totalOptionalInterest - LevelPaid(*plan),
                  0.005);
    }
  }
}

}  // namespace
}  // namespace prepay
