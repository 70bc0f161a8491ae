/*
 * Checks that the page's plan engine and the JSON export give the same plan for the same values. A
 * client file's text is loaded into a plan, its terms become page data, and the data goes with a
 * what-if to AnswerPlanRequest, whose answer is compared with PlanJson. Further tests give the
 * engine values it must refuse, first in the what-if and then in the page data itself. The last
 * tests run the export command and read the HTML file it writes, with the time fixed so that its
 * bytes can be compared.
 */
#include "export/interactive_plan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "client_files/client_file.h"
#include "compute/strategy_comparison.h"
#include "export/json_export.h"
#include "export/plan_engine.h"
#include "support/export_files.h"

namespace prepay {
namespace {

using nlohmann::json;

// The text ends in a line end, so more keys can be appended, and the investment rate is its last
// key, which a later test relies on when it cuts the text there.
const std::string kReference =
    "client = \"Lee Sample\"\naddress = \"4 Oak Road\"\noriginal_balance = 87500\n"
    "term_months = 180\ninterest_rate = 7.125\npayments_made = 12\n"
    "next_payment = \"2027-02-28\"\nextra_monthly = 75\ninvestment_rate = 8\n";
// In TOML, keys after a table header belong to that table. This must therefore come last in a
// file, after the plain keys.
const std::string kLumpSum = "\n[[lump_sum]]\nmonth = \"2028-03\"\namount = 500\n";

// The reference loan, a 40-year loan with goals, one with lump sums and a
// balance of its own.
const std::string kClients[] = {
    kReference,
    "client = \"Forty Years\"\noriginal_balance = 412000\nterm_months = 480\n"
    "interest_rate = 6.5\nnext_payment = \"2027-01-31\"\nextra_monthly = 150\n"
    "investment_rate = 5\nthirteenth_month = 6\ntarget_payoff = \"2050-12\"\n"
    "target_saving = 150000\n",
    "client = \"Lump Sums\"\noriginal_balance = 250000\nterm_months = 360\ninterest_rate = 9.25\n"
    "payments_made = 40\noutstanding_balance = 243210.55\noutstanding_balance_entered = true\n"
    "next_payment = \"2026-07-15\"\nextra_monthly = 0\ninvestment_rate = 6.5\n"
    "\n[[lump_sum]]\nmonth = \"2026-12\"\namount = 5000\n"
    "\n[[lump_sum]]\nmonth = \"2029-12\"\namount = 12000\n",
};

// ADD_FAILURE only records the problem, because gtest's fatal assertions cannot be used in a
// function that returns a value. The plan is returned by value, so it outlives the read result.
LoanPlan Loaded(const std::string& text) {
  auto read = ReadClientFile(text, "client.toml");
  if (const auto* problem = (read ? nullptr : &read.error()))
    ADD_FAILURE() << Described("client.toml", *problem);
  return *read.value().plan;
}

// A file without an investment rate counts as 0, and both schedules are always asked for. Answer
// and Exported both use these choices, so a difference between them comes from the engine.
PlanChoices ChoicesOf(const LoanPlan& plan) {
  return {plan.terms.investmentRate.value_or(0), SchedulePlans::Both};
}

// What the page's module answers the client's page for the what-if.
json Answer(const std::string& client, const json& whatIf) {
  const LoanPlan plan = Loaded(client);
  // The data makes the same trip as on the page: terms to text, text into a request with the
  // what-if beside it, and the answer parsed back. An empty what-if asks for the adviser's own
  // plan.
  const json data = json::parse(PlanPageData(plan.terms, ChoicesOf(plan), "November 14, 2023", {}));
  return json::parse(AnswerPlanRequest(json{{"data", data}, {"what_if", whatIf}}.dump()));
}

// What the JSON export gives for a client file.
json Exported(const std::string& client) {
  const LoanPlan plan = Loaded(client);
  return json::parse(PlanJson(plan, ChoicesOf(plan)));
}

// Replaces the value up to the line end, which is kept: with 249, "extra_monthly = 75" becomes
// "extra_monthly = 249". The key must be in the text, and %g keeps six significant digits, enough
// for the amounts used here.
std::string WithExtra(const std::string& client, double extra) {
  const std::size_t at = client.find("extra_monthly = ");
  const std::size_t end = client.find('\n', at);
  char number[32];
  std::snprintf(number, sizeof number, "%g", extra);
  return client.substr(0, at) + "extra_monthly = " + number + client.substr(end);
}

// Every value of a client file but the adviser's notes, which are not the
// home owner's to read.
const std::string kEveryKey =
    kReference +
    "thirteenth_month = 4\ntarget_payoff = \"2038-06\"\n"
    "target_saving = 5000\nnotes = \"call in May\"\n"
    "home_price = 95000\nappraised_value = 97000\nrefinanced = true\n"
    "pmi_monthly = 41.5\npmi_request = false\n"
    "recast_month = \"2030-02\"\nrecast_fee = 250\nrecast_taken = true\n" +
    kLumpSum;

// The notes are first shown to be in the loaded terms and then cleared, so the comparison proves
// that they alone were left behind. Comparing whole terms also catches an entered value that the
// page data forgets to carry.
TEST(PlanEngine, ThePageCarriesEveryEnteredValueButTheNotes) {
  LoanTerms terms = Loaded(kEveryKey).terms;
  const std::optional<LoanTerms> carried =
      TermsOfPageData(PlanPageData(terms, ChoicesOf(Loaded(kEveryKey)), "", {}));
  ASSERT_TRUE(carried);
  EXPECT_EQ(terms.notes, "call in May");
  terms.notes.clear();
  EXPECT_EQ(*carried, terms);
  EXPECT_EQ(Answer(kEveryKey, json::object())["plan"], Exported(kEveryKey));
}

TEST(PlanEngine, TheAdvisersPlanIsTheJsonExportOfItsFile) {
  for (const std::string& client : kClients) {
    const json answer = Answer(client, json::object());
    ASSERT_TRUE(answer.contains("plan")) << answer.dump();
    EXPECT_EQ(answer["plan"], Exported(client)) << client;
    // The edition's lists run beside the plan's, one entry for each scheduled month and one for
    // each strategy row, so the page can match them by index.
    EXPECT_EQ(answer["edition"]["months"].size(),
              answer["plan"]["schedules"]["traditional"].size());
    EXPECT_EQ(answer["edition"]["strategies"].size(), answer["plan"]["strategies"].size());
  }
}

// Each way's chart runs to the payoff its row gives, the client's own recast
// plan included.
TEST(PlanEngine, EachWaysBalancesRunToItsPayoff) {
  for (const std::string& client : {kClients[0], kClients[1], kClients[2], kEveryKey}) {
    const json answer = Answer(client, json::object());
    const json& rows = answer["plan"]["strategies"];
    const json& ways = answer["edition"]["strategies"];
    // The same index is used for both lists, so there may not be more ways than rows.
    ASSERT_LE(ways.size(), rows.size());
    for (std::size_t i = 0; i < ways.size(); ++i) {
      SCOPED_TRACE(rows[i]["name"]);
      // A goal out of reach has a null payoff month, which could not be read as a number below.
      if (!rows[i]["reachable"].get<bool>())
        continue;
      const json& balances = ways[i]["balances"];
      // Asserted first because back() needs at least one balance. The list must stop exactly in
      // the payoff month, with 0 as its last entry.
      ASSERT_EQ(balances.size(), rows[i]["payoff_month"].get<std::size_t>());
      EXPECT_EQ(balances.back(), 0);
    }
    const json& own = answer["plan"]["schedules"]["optional"];
    // Way 0 is the client's own plan, so its balances must also equal the optional schedule month
    // by month.
    ASSERT_EQ(ways[0]["balances"].size(), answer["plan"]["optional"]["payoff_month"]);
    for (std::size_t month = 0; month < ways[0]["balances"].size(); ++month)
      EXPECT_EQ(ways[0]["balances"][month], own[month]["balance"]) << month;
  }
}

// A what-if gives what the export gives for the file holding the same values.
TEST(PlanEngine, AWhatIfIsTheExportOfTheFileWithThoseValues) {
  for (const std::string& client : kClients) {
    for (const double extra : {0.0, 1.0, 249.0, 1234.0}) {
      EXPECT_EQ(Answer(client, {{"extra_monthly", extra}})["plan"],
                Exported(WithExtra(client, extra)))
          << client << " extra " << extra;
    }
  }
  const json lumpSums = json::array({{{"month", "2028-03"}, {"amount", 500}}});
  EXPECT_EQ(Answer(kReference, {{"lump_sums", lumpSums}})["plan"], Exported(kReference + kLumpSum));
  // An empty list removes the file's lump sums, while a what-if without the key keeps them.
  EXPECT_EQ(Answer(kReference + kLumpSum, {{"lump_sums", json::array()}})["plan"],
            Exported(kReference));
  // The reference text is cut before its last key, and the new rate takes its place.
  EXPECT_EQ(Answer(kReference, {{"investment_rate", 3.5}})["plan"],
            Exported(kReference.substr(0, kReference.find("investment_rate")) +
                     "investment_rate = 3.5\n"));
}

// The client with goals is used so that the goal rows are tried too. Each reachable row is turned
// into terms and computed afresh, and the engine, given only the strategy's name, must arrive at
// the same plan.
TEST(PlanEngine, AWayToPayOffEarlyIsThePlanChoiceElevenTakes) {
  const LoanPlan plan = Loaded(kClients[1]);
  for (const StrategyRow& row :
       CompareStrategies(plan, plan.terms.strategyGoals, *plan.terms.investmentRate)) {
    if (!row.reachable)
      continue;
    const LoanPlan taken = ComputeLoan(TermsWithStrategy(plan.terms, row)).value();
    EXPECT_EQ(Answer(kClients[1], {{"strategy", StrategyName(row.strategy)}})["plan"],
              json::parse(PlanJson(taken, ChoicesOf(plan))))
        << StrategyName(row.strategy);
  }
}

TEST(PlanEngine, ARefusedValueIsSaidByItsFieldWithTheProgramsMessage) {
  // The reference loan has 168 payments left from February 2027, so its term ends in January 2041
  // and a month in 2045 is outside it.
  const json outsideTerm = json::array({{{"month", "2045-03"}, {"amount", 500}}});
  const json tooLarge = json::array({{{"month", "2028-03"}, {"amount", 40000}}});
  // This amount is within the allowed range from -32768 to 32767. It is refused for its effect,
  // since it would delay the payoff.
  const json negative = json::array({{{"month", "2028-03"}, {"amount", -30000}}});
  const json twice =
      json::array({{{"month", "2028-03"}, {"amount", 5}}, {{"month", "2028-03"}, {"amount", 6}}});
  const struct {
    json whatIf;
    std::string field;
    std::string message;
  } kRefused[] = {
      {{{"extra_monthly", 40000}},
       "extra_monthly",
       "Enter an extra amount between -32768 and 32767"},
      {{{"extra_monthly", nullptr}}, "extra_monthly", "Enter a number"},
      {{{"lump_sums", negative}},
       "lump_sum",
       "These extra payments would pay the loan off later, not sooner"},
      {{{"lump_sums", tooLarge}},
       "lump_sum",
       "Enter an amount between -32768 and 32767; spread more over two months"},
      {{{"lump_sums", outsideTerm}}, "lump_sum", "Enter a month of the loan's term"},
      {{{"lump_sums", twice}}, "lump_sum", "That month already has a lump sum"},
      {{{"investment_rate", 25.5}}, "investment_rate", "Enter an investment rate between 0 and 25"},
  };
  for (const auto& refused : kRefused) {
    const json answer = Answer(kReference, refused.whatIf);
    // When the answer holds a plan instead of a refusal, value() gives null, and the test reports
    // a mismatch instead of throwing. The field is named lump_sum even though the what-if's key is
    // lump_sums.
    EXPECT_EQ(answer.value("refused", json()),
              json({{"field", refused.field}, {"message", refused.message}}))
        << refused.whatIf.dump();
  }
}

// A tampered or damaged page: each value a client file would refuse makes the
// whole data unreadable, before any of it reaches the computation.
TEST(PlanEngine, PageDataAClientFileWouldRefuseCannotBeRead) {
  const LoanPlan plan = Loaded(kEveryKey);
  const json data = json::parse(PlanPageData(plan.terms, ChoicesOf(plan), "", {}));
  const json unreadable = {
      {"refused", {{"field", ""}, {"message", "The plan's data cannot be read"}}}};
  // Unlike Answer, this sends the page data as given, so changed data reaches the engine.
  const auto answer = [](const json& page) {
    return json::parse(AnswerPlanRequest(json{{"data", page}, {"what_if", json::object()}}.dump()));
  };
  // The unchanged data must be readable first. Otherwise the refusals below could come from
  // something other than the one changed value.
  ASSERT_TRUE(TermsOfPageData(data.dump()));
  ASSERT_TRUE(answer(data).contains("plan"));

  // The values include those just past a limit, such as 481 months where 480 is accepted or 181
  // payments made of 180, as well as wrong types and numbers too large for an integer. The recast
  // year 2020 is an ordinary number, but lies before the loan's next payment in 2027.
  const struct {
    std::string key;
    std::vector<json> values;
  } kTampered[] = {
      {"next_payment_month", {0, 13}},
      {"next_payment_day", {0, 32}},
      {"next_payment_year", {0, 1e9}},
      {"term_months", {0, -180, 481, 1e300, "180", nullptr}},
      {"payments_made", {181, -1, 1e18}},
      {"original_balance", {0, 1e300}},
      {"interest_rate", {0, 1e300}},
      {"outstanding_balance", {-1}},
      {"extra_monthly", {1e9}},
      {"investment_rate", {26}},
      {"chosen_investment_rate", {-1}},
      {"thirteenth_month", {0, 13}},
      {"target_payoff_month", {0, 13}},
      {"target_payoff_year", {1e9}},
      {"target_saving", {0}},
      {"home_price", {-1}},
      {"appraised_value", {1e300}},
      {"pmi_monthly", {1e300}},
      {"recast_fee", {-1}},
      {"recast_month", {0, 13}},
      {"recast_year", {1e9, 2020}},
      {"client", {std::string(52, 'x')}},
  };
  for (const auto& tampered : kTampered) {
    for (const json& value : tampered.values) {
      // Each case starts from a fresh copy, so only one value is wrong at a time.
      json page = data;
      page["terms"][tampered.key] = value;
      SCOPED_TRACE(tampered.key + " " + value.dump());
      EXPECT_FALSE(TermsOfPageData(page.dump()));
      EXPECT_EQ(answer(page), unreadable);
    }
  }
  // The terms still say that the recast was taken, so they do not hold together once its year is
  // gone.
  json noMonth = data;
  noMonth["terms"].erase("recast_year");
  EXPECT_EQ(answer(noMonth), unreadable) << "recast taken without its month";
}

// Runs the real export command in a folder of its own. SOURCE_DATE_EPOCH holds the page's date
// still, without which two exports could differ, and it is unset afterwards so that later tests in
// the same process do not inherit it.
class InteractivePlanExport : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::ExportFolder();
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }

  // Each call writes client.toml anew and returns the bytes of the exported file. The ending of
  // the name decides the format.
  std::string Exported(const std::string& client, const std::string& name) {
    testing::WriteFile(folder_ / "client.toml", client);
    const testing::ExportRan ran =
        testing::Export({(folder_ / "client.toml").string(), (folder_ / name).string()});
    EXPECT_EQ(ran.status, 0) << ran.err;
    return testing::FileBytes(folder_ / name);
  }

  std::filesystem::path folder_;
};

// The second export has another name with the ending .HTM, so it also shows that the short, upper
// case ending gives the same page and that the file's name does not get into it.
TEST_F(InteractivePlanExport, OneSmallFileOfTheSameBytesEveryTime) {
  const std::string page = Exported(kClients[2], "plan.html");
  EXPECT_EQ(Exported(kClients[2], "again.HTM"), page);
  EXPECT_LT(page.size(), 1000000u);  // 360 months
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(page.find("Prepared"), std::string::npos);
  // Nothing may be fetched, and only the page's own style and script run.
  EXPECT_NE(page.find("content=\"default-src 'none'; script-src 'sha256-"), std::string::npos);
  // The leading space makes this match an attribute and not the script-src of the content policy.
  EXPECT_EQ(page.find(" src="), std::string::npos);
  EXPECT_EQ(page.find(" href="), std::string::npos);
}

TEST_F(InteractivePlanExport, TheClientsWordsCannotEndTheDataEarly) {
  std::string client = kReference;
  // The 10 is the length of "Lee Sample", so the whole name is replaced.
  client.replace(client.find("Lee Sample"), 10, "</script><script>alert(1)</script>");
  const std::string page = Exported(client, "plan.html");
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_NE(page.find("<title>Personal Optional Payment Plan for &lt;/script&gt;"),
            std::string::npos);
  // The 15 is the length of the searched text, so start is the first character of the data. If the
  // client's words stood there unescaped, the cut would end at their script tag and the parse
  // would fail.
  const std::size_t start = page.find("id=\"plan-data\">") + 15;
  const json data = json::parse(page.substr(start, page.find("</script>", start) - start));
  // The escaping must be undone by parsing, so that the page still shows the words as entered.
  EXPECT_EQ(data["terms"]["client"], "</script><script>alert(1)</script>");
}

}  // namespace
}  // namespace prepay
