// The one set of loan rules, asked through every door a value comes in by.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "client_files/client_file.h"
#include "compute/loan_rules.h"
#include "data_entry/input_screen_help.h"
#include "export/json_export.h"
#include "export_command/export_command.h"
#include "reports/rate_question_help.h"
#include "reports/summary_report.h"
#include "support/export_files.h"
#include "support/report_run.h"

namespace prepay {
namespace {

struct RateCase {
  const char* rate;
  bool accepted;
};

// At and around each limit: the bounds are the single-precision values of
// -0.001 and 25.001, both excluded.
constexpr RateCase kRates[] = {
    {"-0.0011", false},    {"-0.001", true},     {"-0.00100000005", false},
    {"-0.00099", true},    {"0", true},          {"0.0000001", true},
    {"25", true},          {"25.0009994", true}, {"25.0009995", false},
    {"25.0009996", false}, {"25.001", false},    {"25.0011", false},
};

// The summary's question: an accepted rate is taken at once, a refused one
// asked again, and then 8 is given.
bool PromptTakes(const std::string& rate) {
  testing::ReportRun run;
  run.machine.Type(rate + "\n8\n");
  return AskInvestmentRate(run.console) != 8;
}

bool ClientFileTakes(const std::string& rate) {
  const std::string text = testing::ClientFile({}, "investment_rate = " + rate + "\n");
  return (ReadClientFile(text, "client.toml")).ok();
}

bool ExportTakes(const std::string& rate) {
  const std::filesystem::path folder = testing::ExportFolder();
  const std::string client = (folder / "client.toml").string();
  testing::WriteFile(client, testing::ClientFile({}));
  std::ostringstream out, err;
  return RunExport({client, "--investment-rate", rate, (folder / "plan.json").string()}, out, err,
                   PlanDocumentPdf) == 0;
}

TEST(InvestmentRateLimits, ThePromptTheClientFileAndTheExportAgree) {
  for (const RateCase& c : kRates) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(InvestmentRateAccepted(std::stod(c.rate)), c.accepted);
    EXPECT_EQ(PromptTakes(c.rate), c.accepted);
    EXPECT_EQ(ClientFileTakes(c.rate), c.accepted);
    EXPECT_EQ(ExportTakes(c.rate), c.accepted);
  }
}

// The loan's own rate: from 1 to 20, both taken, whether read from a client
// file or exported from one, with the same words when refused.
TEST(InterestRateLimits, TheClientFileAndTheExportAgree) {
  const RateCase rates[] = {{"0.99", false}, {"1", true},  {"2.875", true},
                            {"4", true},     {"20", true}, {"20.01", false}};
  for (const RateCase& c : rates) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(InterestRateAccepted(std::stod(c.rate)), c.accepted);
    const std::string text =
        "original_balance = 100000\nterm_months = 360\ninterest_rate = " + std::string(c.rate) +
        "\nnext_payment = \"1995-12-15\"\n";
    const auto read = ReadClientFile(text, "client.toml");
    EXPECT_EQ(read.ok(), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(read.error().what, "interest_rate must be from 1 to 20");
      EXPECT_EQ(read.error().line, 3);
    }
    const std::filesystem::path folder = testing::ExportFolder();
    const std::string client = (folder / "client.toml").string();
    testing::WriteFile(client, text);
    const testing::ExportRan ran =
        testing::Export({client, "--investment-rate", "5", (folder / "plan.json").string()});
    EXPECT_EQ(ran.status == 0, c.accepted) << ran.err;
    if (!c.accepted) {
      EXPECT_NE(ran.err.find(":3: interest_rate must be from 1 to 20"), std::string::npos)
          << ran.err;
    }
  }
}

// Every text that states a rate's limits builds them from the loan rules'
// constants: each holds the constants' own words, so changing a limit is one line.
TEST(RateLimitTexts, EveryRefusalAndHelpLineSaysTheConstants) {
  EXPECT_EQ(LimitText(20), "20");
  EXPECT_EQ(LimitText(4.5), "4.5");
  EXPECT_EQ(LimitText(-32768), "-32768");
  EXPECT_EQ(LimitText(0), "0");
  const std::string rates =
      LimitText(kLowestInterestRate) + " to " + LimitText(kHighestInterestRate);
  const std::string investmentRates =
      LimitText(kLowestInvestmentRate) + " to " + LimitText(kHighestInvestmentRate);
  const auto refusal = [](const std::string& text) {
    const auto read = ReadClientFile(text, "client.toml");
    return !read.ok() ? read.error().what : "taken";
  };
  EXPECT_EQ(refusal("original_balance = 100000\nterm_months = 360\ninterest_rate = " +
                    LimitText(kHighestInterestRate + 1) + "\nnext_payment = \"1995-12-15\"\n"),
            "interest_rate must be from " + rates);
  EXPECT_EQ(refusal(testing::ClientFile(
                {}, "investment_rate = " + LimitText(kHighestInvestmentRate + 1) + "\n")),
            "investment_rate must be from " + investmentRates);
  const testing::ExportRan ran =
      testing::Export({"client.toml", "--investment-rate", "99", "plan.json"});
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.err.find("--investment-rate wants a number from " + investmentRates + ", not"),
            std::string::npos)
      << ran.err;
  EXPECT_NE(ExportUsage().find("the summary's rate, " + investmentRates + " (else"),
            std::string::npos);
  const auto helpHas = [](HelpPage page, const std::string& text) {
    return std::any_of(page.begin(), page.end(), [&](std::string_view line) {
      return line.find(text) != std::string_view::npos;
    });
  };
  EXPECT_TRUE(helpHas(InputScreenHelp(),
                      "Interest rate                      " + rates + " percent a year"));
  EXPECT_TRUE(helpHas(InputScreenHelp(),
                      "Investment rate (summary, 8)       " + investmentRates + " percent a year"));
  EXPECT_TRUE(helpHas(RateQuestionHelp(), "4.5 for 4.5%, " + investmentRates + "."));
}

// The largest balance, original or outstanding, read from a client file and
// exported from one: above it the file is refused at the balance's line.
TEST(BalanceLimits, TheClientFileAndTheExportAgree) {
  const struct {
    const char* lines;
    int line;
    const char* refusal;  // none: taken
  } cases[] = {
      {"original_balance = 1_000_000_000\n", 0, nullptr},
      {"original_balance = 1000000000.01\n", 1, "original_balance must be at most 1000000000"},
      {"original_balance = 1e20\n", 1, "original_balance must be at most 1000000000"},
      {"original_balance = 100000\noutstanding_balance = 1e20\n", 2,
       "outstanding_balance must be at most 1000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string text =
        std::string(c.lines) +
        "term_months = 360\ninterest_rate = 20\nnext_payment = \"1995-12-15\"\n";
    const auto read = ReadClientFile(text, "client.toml");
    ASSERT_EQ(read.ok(), c.refusal == nullptr);
    if (c.refusal) {
      EXPECT_EQ(read.error().what, c.refusal);
      EXPECT_EQ(read.error().line, c.line);
    }
    const std::filesystem::path folder = testing::ExportFolder();
    const std::string client = (folder / "client.toml").string();
    testing::WriteFile(client, text);
    const testing::ExportRan ran =
        testing::Export({client, "--investment-rate", "5", (folder / "plan.json").string(),
                         (folder / "plan.csv").string()});
    if (c.refusal) {
      EXPECT_EQ(ran.status, 2);
      EXPECT_NE(ran.err.find(":" + std::to_string(c.line) + ": " + c.refusal), std::string::npos)
          << ran.err;
    } else {
      EXPECT_EQ(ran.status, 0) << ran.err;
    }
  }
}

struct Lump {
  std::string month;
  int amount;
  bool operator==(const Lump&) const = default;
};

void PrintTo(const Lump& lump, std::ostream* out) {
  *out << lump.month << " " << lump.amount;
}

// The [[lump_sum]] tables of a client file, in order.
std::vector<Lump> SavedLumpSums(const std::string& file) {
  std::vector<Lump> sums;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("month = \"", 0) == 0) {
      sums.push_back({line.substr(9, 7), 0});
    } else if (line.rfind("amount = ", 0) == 0) {
      sums.back().amount = std::stoi(line.substr(9));
    }
  }
  return sums;
}

std::vector<Lump> JsonLumpSums(const std::string& json) {
  std::vector<Lump> sums;
  const nlohmann::json figures = nlohmann::json::parse(json);
  for (const auto& sum : figures["lump_sums"])
    sums.push_back({sum["month"].get<std::string>(), sum["amount"].get<int>()});
  return sums;
}

// Whatever the level amount, the lump sums are the months that differ from
// what the level amount puts in the table (nothing for 0 or below), as entered:
// one past the optional payoff and one the payoff month cuts are listed too.
TEST(LumpSumMonths, TheSavedFileAndTheJsonListTheSameMonths) {
  const std::string lumps =
      "\n[[lump_sum]]\nmonth = \"1996-03\"\namount = 5000\n"
      "\n[[lump_sum]]\nmonth = \"1997-01\"\namount = 0\n"
      "\n[[lump_sum]]\nmonth = \"2025-11\"\namount = 250\n";
  struct Level {
    int extra;
    std::vector<Lump> expected;
  };
  const Level levels[] = {
      {100, {{"1996-03", 5000}, {"1997-01", 0}, {"2025-11", 250}}},
      {0, {{"1996-03", 5000}, {"2025-11", 250}}},
      {-5, {{"1996-03", 5000}, {"2025-11", 250}}},
  };
  for (const Level& level : levels) {
    SCOPED_TRACE(level.extra);
    testing::TypedLoan loan;
    loan.extra = static_cast<int16_t>(level.extra);
    auto read =
        ReadClientFile(testing::ClientFile(loan, "investment_rate = 8\n" + lumps), "client.toml");
    ASSERT_TRUE(read.ok()) << read.error().what;
    const LoadedClient& client = read.value();
    const std::vector<Lump> saved = SavedLumpSums(ClientFileText(client.plan->terms));
    EXPECT_EQ(saved, level.expected);
    EXPECT_EQ(JsonLumpSums(PlanJson(*client.plan, {8, SchedulePlans::Optional})), saved);
  }
}

}  // namespace
}  // namespace prepay
