// Mortgage insurance and the recast in the JSON export and as export options.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "compute/mortgage_insurance.h"
#include "compute/strategy_comparison.h"
#include "export/csv_export.h"
#include "export/json_export.h"
#include "export/plan_printout.h"
#include "export_command/export_command.h"
#include "model/money.h"
#include "support/export_files.h"
#include "support/json_schema.h"
#include "support/loan.h"

namespace prepay {
namespace {

using nlohmann::ordered_json;

// 200,000.00 at 6 % on a home bought for 230,000, 200 extra a month, a
// premium of 95.50, a lump sum of 10,000 and a recast after it for 250.
LoanTerms InsuredTerms() {
  // Fields not set here keep TypedLoan's defaults. EnteredTerms turns the typed loan into terms,
  // and the insurance, lump sum and recast are then set on those terms directly. The loan is
  // 200,000 / 230,000, about 87 percent of the home's price, so the balance still has to fall
  // before the insurance can end.
  testing::TypedLoan loan;
  loan.balance = 200000;
  loan.rate = 6;
  loan.month = 5;
  loan.day = 31;
  loan.year = 2026;
  loan.extra = 200;
  LoanTerms terms = testing::EnteredTerms(loan);
  terms.extraPayments(12) = 10000;
  terms.lumpSumAnswer = "Y";
  terms.insurance.homePrice = 230000;
  terms.insurance.monthlyPremium = 95.50;
  terms.recast = {CalendarMonth{2027, 5}, 250};
  return terms;
}

// The export's text is parsed back, so the tests see what a reader of the file sees. The 5 is the
// investment rate among the plan choices, which the terms do not supply here.
ordered_json JsonOf(const LoanTerms& terms) {
  return ordered_json::parse(PlanJson(*testing::PlanOf(terms), {5}));
}

// Figures that depend on the schedules are compared with the computed plan, while the entered
// values and payment 180 are written out as numbers. An error shared by the computation and the
// export would still show in those.
TEST(ExportInsurance, ThePmiObjectHoldsTheLawsDatesAndBothPlans) {
  const LoanTerms terms = InsuredTerms();
  const auto plan = testing::PlanOf(terms);
  const ordered_json pmi = JsonOf(terms)["pmi"];
  const PlanInsurance& insurance = *plan->insurance;
  EXPECT_EQ(pmi["original_value"], 230000);
  EXPECT_EQ(pmi["monthly_premium"], 95.5);
  EXPECT_EQ(pmi["request"], true);
  EXPECT_EQ(pmi["scheduled_cancellation"]["payment_number"], insurance.dates.scheduledCancellation);
  EXPECT_EQ(pmi["final_termination"]["payment_number"], 180);
  // Payment 180 of a loan whose first is due 31 May 2026 falls on the last day
  // of April 2041.
  EXPECT_EQ(pmi["final_termination"]["date"], "2041-04-30");
  EXPECT_EQ(pmi["traditional"]["end_payment_number"], insurance.traditional.endPayment);
  EXPECT_EQ(pmi["traditional"]["ended_by"], "request_scheduled");
  // The traditional plan is what the saving is measured against, so it has no such key at all,
  // rather than a zero.
  EXPECT_FALSE(pmi["traditional"].contains("premiums_saved"));
  EXPECT_EQ(pmi["optional"]["ended_by"], "request_actual");
  EXPECT_EQ(pmi["optional"]["months_sooner"],
            insurance.traditional.endPayment - insurance.optional.endPayment);
  // Cents is applied to the difference of the two totals, not to each total first, which could
  // differ by a cent.
  EXPECT_EQ(pmi["optional"]["premiums_saved"],
            Cents(insurance.traditional.premiumsRemaining - insurance.optional.premiumsRemaining));
  // Without this the equality above would also hold if both plans paid the same premiums and the
  // saving were 0.
  EXPECT_GT(pmi["optional"]["premiums_saved"], 0);
}

// The first row is the client's own plan, so its insurance figures must repeat those of the
// optional plan in the pmi object. The row without extra payments is the baseline and saves
// nothing.
TEST(ExportInsurance, EveryRowHasItsInsuranceEndAndTheRecastRowsTheirPayments) {
  const ordered_json json = JsonOf(InsuredTerms());
  const ordered_json& rows = json["strategies"];
  const ordered_json& current = rows[0];
  EXPECT_EQ(current["pmi_end_payment_number"], json["pmi"]["optional"]["end_payment_number"]);
  EXPECT_EQ(current["pmi_premiums_saved"], json["pmi"]["optional"]["premiums_saved"]);
  EXPECT_EQ(rows[1]["name"], "none");
  EXPECT_EQ(rows[1]["pmi_premiums_saved"], 0);
  // The recast pair comes last, so it is found from the end, and its names are asserted before its
  // figures are used.
  const ordered_json& recast = rows[rows.size() - 2];
  const ordered_json& kept = rows[rows.size() - 1];
  ASSERT_EQ(recast["name"], "recast");
  ASSERT_EQ(kept["name"], "keep_payment");
  EXPECT_LT(recast["new_payment"], json["level_payment"]);
  EXPECT_EQ(recast["fee"], 250);
  EXPECT_GT(recast["fee_payback_months"], 0);
  // Keeping the payment means a drop of 0. No monthly saving can then earn the fee back, so the
  // payback is null and not a number.
  EXPECT_EQ(kept["new_payment"], json["level_payment"]);
  EXPECT_EQ(kept["payment_drop"], 0);
  EXPECT_TRUE(kept["fee_payback_months"].is_null());
  // The recast pays less each month, so it ends its insurance no sooner.
  EXPECT_GE(recast["pmi_end_payment_number"], kept["pmi_end_payment_number"]);
}

// The home price stays set, which shows that a missing premium alone takes the pmi object away.
// The two insurance keys stay in each row as null, while the recast's keys are left out
// altogether.
TEST(ExportInsurance, WithoutInsuranceNoPmiObjectAndNullRowFigures) {
  LoanTerms terms = InsuredTerms();
  terms.insurance.monthlyPremium.reset();
  terms.recast = {};
  const ordered_json json = JsonOf(terms);
  EXPECT_FALSE(json.contains("pmi"));
  for (const ordered_json& row : json["strategies"]) {
    EXPECT_TRUE(row["pmi_end_payment_number"].is_null());
    EXPECT_TRUE(row["pmi_premiums_saved"].is_null());
    EXPECT_FALSE(row.contains("new_payment"));
  }
}

// Four shapes of the export go through the schema: insurance with a recast, insurance without a
// request or recast, a refinanced loan with an appraisal, and a loan with neither. The last three
// of the insured kind start as copies of the same terms, so each differs only in what is set
// below.
TEST(ExportInsurance, MatchTheSchemaWithAndWithoutInsuranceAndRecast) {
  const auto folder = testing::ExportFolder();
  LoanTerms insured = InsuredTerms();
  LoanTerms noRequest = insured;
  noRequest.insurance.request = false;
  noRequest.recast = {};
  LoanTerms refinance = insured;
  refinance.insurance.refinanced = true;
  refinance.insurance.appraisedValue = 400000;
  LoanTerms plain = testing::EnteredTerms();
  int written = 0;
  for (const LoanTerms* terms : {&insured, &noRequest, &refinance, &plain}) {
    const auto path = folder / ("plan" + std::to_string(++written) + ".json");
    // The schema check takes a path, so each export is written first, as plan1.json to plan4.json.
    // It returns the problems as text, and an empty text means a match.
    testing::WriteFile(path, JsonOf(*terms).dump());
    EXPECT_EQ(testing::JsonSchemaProblems(path), "") << path;
  }
}

TEST(ExportInsurance, TheCsvCarriesEachPlansPremiumAndThePrintoutBothSections) {
  const LoanTerms terms = InsuredTerms();
  const auto plan = testing::PlanOf(terms);
  const std::string csv = ScheduleCsv(*plan);
  // The header is cut off at the first line end and then from extra_amount on. The position found
  // in the whole text also fits the cut header, because the header starts at 0.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")).substr(csv.find("extra_amount")),
            "extra_amount,traditional_pmi,optional_pmi");
  int traditional = 0;
  int optional = 0;
  // Counting starts after the header's two line end characters. Each turn takes one row and moves
  // past its line end, and the loop stops when no further line end is found.
  std::size_t at = csv.find("\r\n") + 2;
  for (std::size_t end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string row = csv.substr(at, end - at);
    const std::string last = row.substr(row.rfind(',') + 1);
    const std::string before = row.substr(0, row.rfind(','));
    // The last field is the optional plan's premium and the one before it the traditional plan's.
    // Each comparison adds 1 when true, so a row ending in 95.50,95.50 counts once for both plans.
    traditional += before.substr(before.rfind(',') + 1) == "95.50";
    optional += last == "95.50";
  }
  // The number of rows charging the premium must equal the number of premiums the computation says
  // are left.
  EXPECT_EQ(traditional, plan->insurance->traditional.premiumsLeft);
  EXPECT_EQ(optional, plan->insurance->optional.premiumsLeft);
  // Without insurance the columns are the usual ones.
  const std::string plain = ScheduleCsv(*testing::EnterLoan());
  EXPECT_EQ(plain.find("pmi"), std::string::npos);

  const std::string printout = PlanPrintout(*plan, {5}, PrinterCharset::Utf8);
  EXPECT_NE(printout.find("Mortgage Insurance, Way by Way"), std::string::npos);
  EXPECT_NE(printout.find("Recast after May 2027, or Keep the Payment"), std::string::npos);
  EXPECT_EQ(
      PlanPrintout(*testing::EnterLoan(), {5}, PrinterCharset::Utf8).find("Mortgage Insurance"),
      std::string::npos);
}

// The client file gives a premium of 40 and no home price. The options add the price, the request
// and the recast, so the export must mix both sources: 120,000 from the option and 40 from the
// file.
TEST(ExportInsurance, OptionsGiveTheValuesOverTheFilesAndAreRefusedAsTheFileRefusesThem) {
  const auto folder = testing::ExportFolder();
  const std::string client = (folder / "client.toml").string();
  const std::string json = (folder / "plan.json").string();
  testing::WriteFile(client, testing::ClientFile({}, "investment_rate = 8\npmi_monthly = 40\n"));
  const testing::ExportRan ran =
      testing::Export({client, "--home-price", "120000", "--pmi-request", "no", "--recast-month",
                       "1997-06", "--recast-fee", "300", json});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const ordered_json exported = ordered_json::parse(testing::FileBytes(json));
  EXPECT_EQ(exported["pmi"]["original_value"], 120000);
  EXPECT_EQ(exported["pmi"]["monthly_premium"], 40);
  EXPECT_EQ(exported["pmi"]["request"], false);
  // Without goals, rows 0 to 4 are the five standing strategies, so the recast is row 5.
  EXPECT_EQ(exported["strategies"][5]["name"], "recast");
  EXPECT_EQ(exported["strategies"][5]["fee"], 300);
  EXPECT_EQ(testing::JsonSchemaProblems(json), "");

  // The home price and premium must be above 0, while a fee of 0 is allowed, hence the different
  // wording. The last month is well formed but is the month of the payoff itself, and a recast has
  // to come before it.
  const struct {
    std::vector<std::string> options;
    std::string message;
  } refused[] = {
      {{"--home-price", "0"}, "--home-price wants dollars above 0 and at most 99999999, not '0'"},
      {{"--pmi-monthly", "-1"}, "--pmi-monthly wants dollars above 0 and at most 99999, not '-1'"},
      {{"--recast-fee", "-5"}, "--recast-fee wants dollars from 0 to 99999, not '-5'"},
      {{"--recast-month", "1997-13"}, "--recast-month wants a month YYYY-MM, not '1997-13'"},
      {{"--refinanced", "maybe"}, "--refinanced wants yes|no, not 'maybe'"},
      {{"--recast-month", "2015-02"}, "--recast-month 2015-02 is not before the plan is paid off"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {client};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The output name is the same for each case, so a file left by one refusal would also fail the
    // cases after it.
    args.push_back((folder / "refused.json").string());
    const testing::ExportRan ran = testing::Export(args);
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "refused.json"));
  }
}

// Over a recast the file takes, a recast month is checked as the file's own
// is, against the plan without it: the recast plan pays off a year later, and
// a month between the two would be written where the file cannot be read.
TEST(ExportInsurance, ARecastMonthOverATakenRecastIsCheckedAsTheFilesIs) {
  const auto folder = testing::ExportFolder();
  const std::string client = (folder / "client.toml").string();
  testing::WriteFile(client, testing::ClientFile({},
                                                 "investment_rate = 8\nrecast_month = \"1997-06\"\n"
                                                 "recast_taken = true\n"));
  const std::string json = (folder / "plan.json").string();
  ASSERT_EQ(testing::Export({client, json}).status, 0);
  // Without the recast the plan is paid off in February 2015, with it in 2016.
  EXPECT_NE(testing::FileBytes(json).find("\"payoff_date\": \"2016-02\""), std::string::npos);
  // June 2015 lies between the two payoffs. It would pass a check against the recast plan, so only
  // a check against the plan without the recast refuses it.
  const testing::ExportRan ran =
      testing::Export({client, "--recast-month", "2015-06", (folder / "refused.json").string()});
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.err.find("--recast-month 2015-06 is not before the plan is paid off"),
            std::string::npos)
      << ran.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "refused.json"));
  // June 2014 is before both payoffs, so the option may replace the month of the recast already
  // taken.
  EXPECT_EQ(testing::Export({client, "--recast-month", "2014-06", json}).status, 0);
}

}  // namespace
}  // namespace prepay
