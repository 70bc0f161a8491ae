#include "client_edition/client_edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "export/plan_printout.h"
#include "export_command/export_command.h"
#include "pdf/pdf_export.h"
#include "support/export_files.h"
#include "support/loan.h"

namespace prepay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::CommandOutput;
using testing::FileBytes;
using testing::TypedLoan;

using Ran = testing::ExportRan;
using testing::Export;

// The document's dates fixed, and no configuration of the machine's user.
class ClientEdition : public ::testing::Test {
 protected:
  ClientEdition() {
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").string().c_str(), 1);
  }
  ~ClientEdition() override {
    unsetenv("SOURCE_DATE_EPOCH");
    unsetenv("XDG_CONFIG_HOME");
  }
  void Configure(const std::string& text) {
    fs::create_directories(folder / "config" / "prepay");
    testing::WriteFile(folder / "config" / "prepay" / "config.toml", text);
  }
  std::string In(const std::string& name) const { return (folder / name).string(); }
  void WriteClient(const TypedLoan& loan, const std::string& lines = "") {
    testing::WriteFile(In("client.toml"),
                       testing::ClientFile(loan, "investment_rate = 8\n" + lines));
  }
  fs::path folder = testing::ExportFolder();
};

// The pages of a PDF as pdftotext lays them out.
std::vector<std::string> PageTexts(const std::string& pdf) {
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
    pages.push_back(text.substr(start, end - start));
  return pages;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Runs of blanks as one, so that wrapped text reads as one line.
std::string Flat(const std::string& text) {
  std::string out;
  for (const std::string& word : Words(text)) out += (out.empty() ? "" : " ") + word;
  return " " + out + " ";
}

// "1,234.50", or "$1,234.50".
std::string Grouped(double amount, bool dollar = false) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", std::abs(amount));
  std::string whole = digits;
  const std::string cents = whole.substr(whole.size() - 3);
  whole.erase(whole.size() - 3);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0)
      grouped += ',';
    grouped += whole[i];
  }
  return std::string(amount < 0 ? "-" : "") + (dollar ? "$" : "") + grouped + cents;
}

std::string Rate(double rate, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, rate);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.')
    out.pop_back();
  return out + " percent";
}

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

// "2019-02-15" as "February 2019".
std::string LongMonth(const std::string& iso) {
  return std::string(kMonths[std::stoi(iso.substr(5, 2)) - 1]) + " " + iso.substr(0, 4);
}

// "Mar 2027" as 2027 * 12 + 2; -1 when it is not a month.
int MonthIndex(const std::string& month, const std::string& year) {
  for (int m = 0; m < 12; ++m) {
    if (std::string(kMonths[m]).substr(0, 3) == month)
      return std::stoi(year) * 12 + m;
  }
  return -1;
}

struct EditionCase {
  const char* name;
  TypedLoan loan;
  std::string lines;
};

const EditionCase kCases[] = {
    {"reference", {}, ""},
    {"large", {1250000, 6.5, 360, 0, 3, 1, 2027, 1500, "Morgan Large", "1 Hill Road"}, ""},
    {"forty years", {300000, 7, 480, 0, 6, 1, 2026, 150, "Kim Long", "40 Year Lane"}, ""},
    {"lump sums",
     {},
     "[[lump_sum]]\nmonth = \"1998-06\"\namount = 10000\n"
     "[[lump_sum]]\nmonth = \"2001-03\"\namount = 25000\n"},
};

// The figures the glance page shows, from the JSON export.
std::vector<std::string> GlanceFigures(const json& j) {
  return {
      LongMonth(j["optional"]["payoff_date"]),
      "traditional plan: " + LongMonth(j["traditional"]["payoff_date"]),
      Grouped(j["interest_saved"], true),
      Grouped(j["optional"]["total_extra"], true),
      // The whole dollars paid each month, not the amount as entered.
      Grouped(std::nearbyint(j["extra_monthly"].get<double>()), true)
          .substr(0, Grouped(std::nearbyint(j["extra_monthly"].get<double>()), true).size() - 3),
      Grouped(j["level_payment"], true),
      Grouped(j["summary"]["present_value"], true),
      "invested at " + Rate(j["investment_rate"], 3),
      Rate(j["summary"]["equivalent_rate_of_return"], 2),
      "mortgage rate: " + Rate(j["interest_rate"], 3),
      Grouped(j["optional"]["total_interest"], true),
      Grouped(j["traditional"]["total_interest"], true),
      std::to_string(j["summary"]["years_earlier"].get<int>()) + " years",
  };
}

// Every figure on the glance page and in the tables is the JSON export's.
TEST_F(ClientEdition, FiguresAreTheJsonExportsFigures) {
  for (const EditionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteClient(c.loan, c.lines);
    const Ran ran = Export({In("client.toml"), In("plan.pdf"), In("plan.json")});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const json j = json::parse(FileBytes(In("plan.json")));
    const std::vector<std::string> pages = PageTexts(In("plan.pdf"));
    ASSERT_GT(pages.size(), 6u);
    std::string all;
    for (const std::string& page : pages) all += page;
    // No amount too wide for its place, and no overflow mark.
    EXPECT_EQ(all.find('%'), std::string::npos);

    const std::string glance = Flat(pages[1]);
    ASSERT_NE(glance.find("Your plan at a glance"), std::string::npos);
    for (const std::string& figure : GlanceFigures(j))
      EXPECT_NE(glance.find(" " + figure), std::string::npos) << figure << "\n" << pages[1];

    int annual = 0, month = 0, schedule = 0;
    std::string annualText;
    std::vector<std::vector<std::string>> monthRows;
    std::string grandTotal;
    for (const std::string& page : pages) {
      if (page.find("Balances and equity, year by year") != std::string::npos) {
        ++annual;
        annualText += Flat(page);
        for (const std::string& line : Lines(page)) {
          const std::vector<std::string> w = Words(line);
          for (const auto& [year, key] :
               {std::pair{"5", "after_5_years"}, {"10", "after_10_years"}}) {
            if (w.size() == 8 && w[0] == year) {
              EXPECT_EQ(w[3], Grouped(j["balances"][std::string("traditional_") + key])) << line;
              EXPECT_EQ(w[4], Grouped(j["balances"][std::string("optional_") + key])) << line;
            }
          }
        }
      } else if (page.find("Month-by-month comparison") != std::string::npos) {
        ++month;
        static const std::regex row(R"(^\s*([A-Z][a-z]{2}) (\d{4})\s+\d.*$)");
        for (const std::string& line : Lines(page)) {
          if (std::regex_match(line, row))
            monthRows.push_back(Words(line));
        }
      } else if (page.find("Amortization schedule") != std::string::npos) {
        ++schedule;
        for (const std::string& line : Lines(page)) {
          if (line.find("Grand total") != std::string::npos)
            grandTotal = line;
        }
      }
    }
    EXPECT_GE(annual, 1);
    EXPECT_NE(annualText.find(Grouped(j["balances"]["traditional_at_optional_payoff"], true)),
              std::string::npos);
    EXPECT_GT(month, 3);
    EXPECT_GT(schedule, 3);

    // Month rows: real months one after another from the next payment, the
    // lump-sum months marked, the interest to date adding up to the totals.
    ASSERT_FALSE(monthRows.empty());
    const std::string next = j["next_payment"];
    int expectedMonth = std::stoi(next.substr(0, 4)) * 12 + std::stoi(next.substr(5, 2)) - 1;
    std::set<std::string> marked;
    for (const std::vector<std::string>& w : monthRows) {
      EXPECT_EQ(MonthIndex(w[0], w[1]), expectedMonth++) << w[0] << " " << w[1];
      if (w.size() >= 3 && w[w.size() - 2] == "lump" && w.back() == "sum") {
        const int index = MonthIndex(w[0], w[1]);
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02d", index / 12, index % 12 + 1);
        marked.insert(iso);
      }
      if (w.back() == "off") {
        EXPECT_EQ(w[w.size() - 3], Grouped(j["optional"]["total_interest"]));
      }
    }
    std::set<std::string> lumpSums;
    for (const json& sum : j["lump_sums"]) lumpSums.insert(sum["month"].get<std::string>());
    EXPECT_EQ(marked, lumpSums);
    EXPECT_EQ(c.lines.empty(), lumpSums.empty());
    EXPECT_EQ(monthRows.back()[4], Grouped(j["traditional"]["total_interest"]));
    EXPECT_NE(grandTotal.find(Grouped(j["optional"]["total_interest"])), std::string::npos)
        << grandTotal;
  }
}

// What the client's document says in words: the extra as paid with the lump
// sums by month, the rate of return as it is, the words spelled correctly, the
// part-year that ends the annual table, and a closing page of assumptions.
TEST_F(ClientEdition, TheDocumentSaysWhatThePlanDoes) {
  WriteClient({.month = 2, .year = 1996},
              "[[lump_sum]]\nmonth = \"1998-06\"\namount = 10000\n"
              "[[lump_sum]]\nmonth = \"2001-03\"\namount = 25000\n");
  std::string text = FileBytes(In("client.toml"));
  text = std::regex_replace(text, std::regex("extra_monthly = 100"), "extra_monthly = 100.5");
  testing::WriteFile(In("client.toml"), text);
  const Ran ran = Export({In("client.toml"), In("plan.pdf")});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> pages = PageTexts(In("plan.pdf"));
  std::string all;
  for (const std::string& page : pages) all += Flat(page);

  // The glance page's figures stand on the left, its sentences from the
  // middle of the line on.
  std::string figures, sentences;
  for (const std::string& line : Lines(pages[1])) {
    figures += line.substr(0, 40) + "\n";
    sentences += (line.size() > 40 ? line.substr(40) : "") + "\n";
  }
  EXPECT_NE(Flat(figures).find(" Monthly extra $100 regular payment: $877.57 "), std::string::npos)
      << pages[1];
  const std::string glance = Flat(sentences);
  EXPECT_NE(glance.find("$10,000 in June 1998 and $25,000 in March 2001."), std::string::npos)
      << pages[1];
  EXPECT_NE(glance.find("Every dollar you prepay earns exactly your mortgage's own 10 percent"),
            std::string::npos)
      << pages[1];
  EXPECT_NE(glance.find("counts the freed payments and the added equity together"),
            std::string::npos);
  EXPECT_EQ(all.find("savings account"), std::string::npos);

  EXPECT_NE(all.find(" February "), std::string::npos);
  for (const char* misspelt : {"Feburary", "Schecule", "prinicpal"})
    EXPECT_EQ(all.find(misspelt), std::string::npos) << misspelt;

  // 100,000 at 10 % over 360 months: 361 payments, the last one alone in year 31.
  EXPECT_NE(all.find(" 31 Feb 2026 (1 month) 0.00 "), std::string::npos);

  const std::string closing = Flat(pages.back());
  for (const char* assumption :
       {"What this plan assumes", "stays fixed", "on time", "in the month it is paid",
        "taxes, insurance and escrow", "rounded to the cent"})
    EXPECT_NE(closing.find(assumption), std::string::npos) << assumption << "\n" << pages.back();
  EXPECT_EQ(closing.find("Questions about your plan"), std::string::npos)
      << "no adviser is configured";

  Configure("adviser = \"Sam Adviser\"\nfirm = \"Elm Finance\"\nphone = \"555 0100\"\n");
  ASSERT_EQ(Export({In("client.toml"), In("plan.pdf")}).status, 0);
  const std::string signed_ = Flat(PageTexts(In("plan.pdf")).back());
  EXPECT_NE(signed_.find("Questions about your plan Sam Adviser Elm Finance 555 0100"),
            std::string::npos)
      << signed_;
}

// The tables read well on both papers: a title with "(continued)" stays one
// line, no page starts with a total, every page of a table holds about as many
// rows as the others, the month table closes with a line of both payoffs, and
// the optional schedule marks the months of the lump sums.
TEST_F(ClientEdition, TheTablesReadWell) {
  WriteClient({}, kCases[3].lines);
  for (const char* paper : {"letter", "a4"}) {
    SCOPED_TRACE(paper);
    ASSERT_EQ(
        Export({In("client.toml"), "--paper", paper, "--plan", "both", In("plan.pdf")}).status, 0);
    std::map<std::string, std::vector<int>> rowsPerPage;
    std::set<std::string> scheduleLumpSums;
    std::string monthClosing;
    static const std::regex row(R"(^\s*(\d+\s+)?[A-Z][a-z]{2} \d{4}\s+\d.*$)");
    for (const std::string& page : PageTexts(In("plan.pdf"))) {
      const std::vector<std::string> lines = Lines(page);
      std::string table;
      for (const char* title : {"Month-by-month comparison", "Amortization schedule: traditional",
                                "Amortization schedule: optional"}) {
        if (page.find(title) != std::string::npos)
          table = title;
      }
      if (table.empty())
        continue;
      int rows = 0;
      bool first = true;
      for (const std::string& line : lines) {
        EXPECT_FALSE(Words(line).size() == 1 && Words(line)[0] == "(continued)") << page;
        static const std::regex totalRow(R"(^\s*(\d{4}|Grand) total\s.*$)");
        const bool total = std::regex_match(line, totalRow);
        if (std::regex_match(line, row) || total) {
          EXPECT_FALSE(first && total) << "a page starts with a total:\n" << page;
          first = false;
          ++rows;
          if (table == "Amortization schedule: optional" &&
              line.find("lump sum") != std::string::npos) {
            const std::vector<std::string> w = Words(line);
            scheduleLumpSums.insert(w[1] + " " + w[2]);
          }
        }
      }
      if (Flat(page).find("where the table ends") != std::string::npos)
        monthClosing = Flat(page);
      rowsPerPage[table].push_back(rows);
    }
    for (const auto& [table, rows] : rowsPerPage) {
      SCOPED_TRACE(table);
      ASSERT_GT(rows.size(), 1u);
      const int fullest = *std::max_element(rows.begin(), rows.end());
      for (const int count : rows) EXPECT_GE(2 * count, fullest) << "a page half empty";
    }
    EXPECT_EQ(scheduleLumpSums, (std::set<std::string>{"Jun 1998", "Mar 2001"}));
    EXPECT_NE(monthClosing.find("The optional plan's last payment falls in"), std::string::npos);
    EXPECT_NE(monthClosing.find("the traditional plan's in December 2025, where the table ends."),
              std::string::npos)
        << monthClosing;
  }
}

// The fields of a table's row as pdftotext lays them out: runs of two blanks
// or more part them.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  static const std::regex apart(R"(\s{2,})");
  const std::string trimmed = std::regex_replace(line, std::regex(R"(^\s+|\s+$)"), "");
  for (std::sregex_token_iterator at(trimmed.begin(), trimmed.end(), apart, -1), end; at != end;
       ++at)
    fields.push_back(*at);
  return fields;
}

// The row names a home owner reads for the export's strategy names.
std::string StrategyTitle(const json& strategy, const std::string& thirteenth,
                          const std::string& payoff, const std::string& saving) {
  const std::string name = strategy["name"];
  if (name == "current")
    return "Your plan";
  if (name == "none")
    return "No extra payments";
  if (name == "one_twelfth")
    return "One twelfth more each month";
  if (name == "thirteenth")
    return "A 13th payment each " + thirteenth;
  if (name == "biweekly")
    return "Every two weeks";
  if (name == "target_payoff")
    return "Mortgage-free by " + payoff;
  return "Save " + saving + " of interest";
}

// "10 yr 10 mo", "9 yr", a dash for not earlier at all.
std::string EarlierText(int months) {
  if (months == 0)
    return "\u2013";
  std::string text = months >= 12 ? std::to_string(months / 12) + " yr" : "";
  if (months % 12 != 0)
    text += (text.empty() ? "" : " ") + std::to_string(months % 12) + " mo";
  return text;
}

struct StrategyCase {
  const char* name;
  TypedLoan loan;
  std::string lines;
  // The names of the 13th payment's month and of the goals as the rows say them.
  std::string thirteenth, payoff, saving;
  std::size_t reachable;
};

// The page of the ways to pay shows the rows of the JSON export's
// strategies, figure for figure, the goals not reachable said so.
TEST_F(ClientEdition, TheWaysToPayOffEarlyAreTheJsonStrategies) {
  const StrategyCase cases[] = {
      {"reference", {}, "", "December", "", "", 5},
      {"goals, saving not reachable",
       {},
       "thirteenth_month = 3\ntarget_payoff = \"2012-06\"\ntarget_saving = 900000\n",
       "March",
       "Jun 2012",
       "$900,000",
       6},
      {"large, payoff not reachable", kCases[1].loan,
       "target_payoff = \"2027-06\"\ntarget_saving = 250000\n", "March", "Jun 2027", "$250,000", 6},
  };
  for (const StrategyCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteClient(c.loan, c.lines);
    const Ran ran = Export({In("client.toml"), In("plan.pdf"), In("plan.json")});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const json j = json::parse(FileBytes(In("plan.json")));
    const json& strategies = j["strategies"];
    std::string page;
    for (const std::string& text : PageTexts(In("plan.pdf"))) {
      if (text.find("Ways to pay off early") != std::string::npos &&
          text.find("Way to pay") != std::string::npos)
        page = text;
    }
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.find('%'), std::string::npos);

    int traditionalPayoff = 0;
    for (const json& s : strategies) {
      if (s["name"] == "none")
        traditionalPayoff = s["payoff_month"];
    }
    const std::vector<std::string> lines = Lines(page);
    std::size_t reachable = 0;
    for (const json& s : strategies) {
      const std::string title = StrategyTitle(s, c.thirteenth, c.payoff, c.saving);
      SCOPED_TRACE(title);
      const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        const std::vector<std::string> f = Fields(l);
        return !f.empty() && f[0] == title;
      });
      ASSERT_NE(line, lines.end()) << page;
      const std::vector<std::string> f = Fields(*line);
      if (!s["reachable"].get<bool>()) {
        EXPECT_EQ(f, (std::vector<std::string>{title, "not reachable"}));
        continue;
      }
      ++reachable;
      ASSERT_EQ(f.size(), 8u) << *line;
      // The level extra in whole dollars.
      std::string level = "\u2013";
      if (!s["level_extra"].is_null()) {
        level = Grouped(s["level_extra"].get<double>());
        level.erase(level.size() - 3);
      }
      EXPECT_EQ(f[1], level);
      EXPECT_EQ(f[2], Grouped(s["total_extra"]));
      const std::vector<std::string> month = Words(f[3]);
      ASSERT_EQ(month.size(), 2u) << f[3];
      const std::string date = s["payoff_date"];
      EXPECT_EQ(MonthIndex(month[0], month[1]),
                std::stoi(date.substr(0, 4)) * 12 + std::stoi(date.substr(5, 2)) - 1)
          << f[3];
      EXPECT_EQ(f[4], EarlierText(traditionalPayoff - s["payoff_month"].get<int>()));
      EXPECT_EQ(f[5], Grouped(s["interest_saved"]));
      EXPECT_EQ(f[6], Grouped(s["present_value"]));
      char rate[32] = "\u2013";
      if (!s["equivalent_rate_of_return"].is_null())
        std::snprintf(rate, sizeof rate, "%.2f", s["equivalent_rate_of_return"].get<double>());
      EXPECT_EQ(f[7], rate);
    }
    EXPECT_EQ(reachable, c.reachable);
  }
}

// The explanation's words as the client reads them: type's quotes and dashes
// as the typewriter's, each figure's dollar sign apart and its digits
// ungrouped (a picture without commas groups none).
std::vector<std::string> PlainWords(const std::string& text) {
  std::string plain = std::regex_replace(text, std::regex("\u201C|\u201D"), "\"");
  plain = std::regex_replace(plain, std::regex("\u2013"), "--");
  plain = std::regex_replace(plain, std::regex("\\$"), " $ ");
  plain = std::regex_replace(plain, std::regex("(\\d),(?=\\d)"), "$1");
  return Words(plain);
}

// The explanation in a client edition says what the printed one says, word
// for word and figure for figure, only set as paragraphs.
void ExpectThePrintedExplanation(const std::string& pdf, const TypedLoan& loan) {
  std::string edition;
  for (const std::string& page : PageTexts(pdf)) {
    if (page.find("Why the Optional Payment Plan") == std::string::npos &&
        page.find("How Do I Start") == std::string::npos)
      continue;
    std::vector<std::string> lines = Lines(page);
    // Without the running head and foot.
    while (!lines.empty() && Words(lines.front()).empty()) lines.erase(lines.begin());
    while (!lines.empty() && Words(lines.back()).empty()) lines.pop_back();
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) edition += lines[i] + "\n";
  }
  const auto model = testing::EnterLoan(loan);
  const std::string printed =
      PrintReports(*model, {8, SchedulePlans::Optional}, PrinterCharset::Utf8).front().bytes;
  // The printer marks a figure too wide for its place; the edition has room.
  const std::string unmarked = std::regex_replace(printed, std::regex("%(?=[$\\d])"), " ");
  const std::vector<std::string> want =
      PlainWords(std::regex_replace(unmarked, std::regex("[\r\f]"), " "));
  ASSERT_GT(want.size(), 500u);
  const std::vector<std::string> got = PlainWords(edition);
  const auto [left, right] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  std::string context;
  for (auto at = left; at != got.end() && at != left + 8; ++at) context += *at + " ";
  context += "| ";
  for (auto at = right; at != want.end() && at != right + 8; ++at) context += *at + " ";
  EXPECT_TRUE(left == got.end() && right == want.end())
      << "word " << (left - got.begin()) << " differs: " << context;
}

TEST_F(ClientEdition, TheExplanationHasThePrintedWordsAndFigures) {
  for (const EditionCase& c : {kCases[0], kCases[1]}) {
    SCOPED_TRACE(c.name);
    WriteClient(c.loan);
    ASSERT_EQ(Export({In("client.toml"), In("plan.pdf")}).status, 0);
    ExpectThePrintedExplanation(In("plan.pdf"), c.loan);
  }
}

// A kept writer sets a later client's paragraphs from an earlier client's
// that differ from them only in their digits: each client reads their own
// figures, in the glance page's sentences and the explanation's paragraphs.
TEST_F(ClientEdition, AKeptWritersLaterClientsReadTheirOwnFigures) {
  PlanDocumentWriter writer;
  // Figures of the same lengths, other digits.
  const TypedLoan loans[] = {
      {}, {.balance = 100097, .extra = 150}, {.balance = 100503, .extra = 125}};
  for (const TypedLoan& loan : loans) {
    SCOPED_TRACE(loan.balance);
    const auto model = testing::EnterLoan(loan);
    const PlanChoices choices{8, SchedulePlans::Both};
    const PlanAnalysis analysis = AnalysePlan(*model, choices.investmentRate);
    testing::WriteFile(In("kept.pdf"), writer(*model, choices, analysis, PdfLayout::Client,
                                              {Paper::Letter, 1700000000, true}, {})
                                           .value());
    WriteClient(loan);
    ASSERT_EQ(Export({In("client.toml"), In("plan.json")}).status, 0);
    const std::string glance = Flat(PageTexts(In("kept.pdf"))[1]);
    for (const std::string& figure : GlanceFigures(json::parse(FileBytes(In("plan.json")))))
      EXPECT_NE(glance.find(" " + figure), std::string::npos) << figure << "\n" << glance;
    ExpectThePrintedExplanation(In("kept.pdf"), loan);
  }
}

// A grey image of each page: its width, height and pixels.
struct Grey {
  int width = 0;
  int height = 0;
  std::string pixels;
};

Grey ReadPgm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Grey image;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
  in.read(image.pixels.data(), static_cast<std::streamsize>(image.pixels.size()));
  return image;
}

// On every page, letter and A4, the ink keeps the same margin left and
// right, and none of it lies in a margin.
TEST_F(ClientEdition, InkHasEqualMarginsAndStaysInsideThem) {
  for (const char* paper : {"letter", "a4"}) {
    // The goals give the ways to pay their longest names (before the lump
    // sums' tables).
    WriteClient(kCases[3].loan,
                "thirteenth_month = 9\ntarget_payoff = \"2009-09\"\ntarget_saving = 1000000\n" +
                    kCases[3].lines);
    ASSERT_EQ(
        Export({In("client.toml"), "--paper", paper, "--plan", "both", In("plan.pdf")}).status, 0);
    fs::remove_all(folder / "pages");
    fs::create_directories(folder / "pages");
    CommandOutput("pdftoppm -gray -r 50 '" + In("plan.pdf") + "' '" +
                  (folder / "pages" / "p").string() + "'");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(folder / "pages")) {
      ++pages;
      const Grey page = ReadPgm(entry.path());
      int left = page.width;
      int right = -1;
      for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
          if (static_cast<unsigned char>(
                  page.pixels[static_cast<std::size_t>(y * page.width + x)]) < 200) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
        }
      }
      ASSERT_GE(right, 0) << entry.path();
      const int rightMargin = page.width - 1 - right;
      EXPECT_LT(std::abs(left - rightMargin), page.width * 0.05)
          << paper << " " << entry.path().filename() << ": " << left << " " << rightMargin;
      // The margin is 60 points, 41.7 pixels at 50 dpi; a pixel of antialiasing.
      EXPECT_GE(left, 40) << paper << " " << entry.path().filename();
      EXPECT_GE(rightMargin, 40) << paper << " " << entry.path().filename();
    }
    EXPECT_GT(pages, 10);
  }
}

TEST_F(ClientEdition, FontsAreEmbeddedAndTheSectionsBookmarked) {
  WriteClient({});
  ASSERT_EQ(Export({In("client.toml"), In("plan.pdf")}).status, 0);
  const std::string fonts = CommandOutput("pdffonts '" + In("plan.pdf") + "'");
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\+DejaVuSans\s.*\syes\s+yes)"))) << fonts;
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\+DejaVuSans-Bold\s.*\syes\s+yes)"))) << fonts;
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;
  const std::string bytes = FileBytes(In("plan.pdf"));
  EXPECT_NE(bytes.find("/Outlines"), std::string::npos);
  for (const char* section :
       {"(Your plan at a glance)", "(Ways to pay off early)", "(Month-by-month comparison)",
        "(Amortization schedule, optional plan)", "(Charts)"})
    EXPECT_NE(bytes.find(section), std::string::npos) << section;
}

// Every page but the cover names the client and counts the pages.
TEST_F(ClientEdition, PagesCarryTheClientAndTheirNumber) {
  WriteClient({});
  ASSERT_EQ(Export({In("client.toml"), In("plan.pdf")}).status, 0);
  const std::vector<std::string> pages = PageTexts(In("plan.pdf"));
  const std::string count = std::to_string(pages.size());
  EXPECT_EQ(pages[0].find("Page 1 of"), std::string::npos);
  EXPECT_NE(Flat(pages[0]).find(" Personal Optional Payment Plan "), std::string::npos);
  EXPECT_NE(Flat(pages[0]).find(" November 14, 2023 "), std::string::npos);
  for (std::size_t i = 1; i < pages.size(); ++i) {
    const std::vector<std::string> lines = Lines(pages[i]);
    EXPECT_EQ(Words(pages[i]).front(), "Pat") << i + 1;
    EXPECT_NE(Flat(pages[i]).find(" Page " + std::to_string(i + 1) + " of " + count + " "),
              std::string::npos)
        << i + 1;
  }
}

TEST_F(ClientEdition, SourceDateEpochGivesTheSameBytesInBothLayouts) {
  WriteClient({}, "");
  for (const char* layout : {"client", "printout"}) {
    ASSERT_EQ(Export({In("client.toml"), "--layout", layout, In("a.pdf")}).status, 0);
    ASSERT_EQ(Export({In("client.toml"), "--layout", layout, In("b.pdf")}).status, 0);
    EXPECT_EQ(FileBytes(In("a.pdf")), FileBytes(In("b.pdf"))) << layout;
  }
}

// A writer that keeps its fonts and words from one document to the next (a
// batch's worker) writes every client's document as a fresh start would, on
// either paper and after the other layout.
TEST_F(ClientEdition, AWriterKeptForManyClientsWritesEachAsAlone) {
  PlanDocumentWriter writer;
  for (const Paper paper : {Paper::Letter, Paper::A4}) {
    for (const EditionCase& c : kCases) {
      const auto model = testing::EnterLoan(c.loan);
      const PlanChoices choices{8, SchedulePlans::Both};
      const PdfOptions options{paper, 1700000000, true};
      const PlanAnalysis analysis = AnalysePlan(*model, choices.investmentRate);
      for (const PdfLayout layout : {PdfLayout::Client, PdfLayout::Printout}) {
        EXPECT_EQ(writer(*model, choices, analysis, layout, options, {}).value(),
                  PlanDocumentPdf(*model, choices, analysis, layout, options, {}).value())
            << c.name;
      }
    }
  }
}

// The printout layout is the printer's pages as before, paper included.
TEST_F(ClientEdition, PrintoutLayoutIsThePrinterPagesPdf) {
  WriteClient({});
  Configure("paper = \"a4\"\n");
  ASSERT_EQ(Export({In("client.toml"), "--layout", "printout", In("plan.pdf")}).status, 0);
  const auto model = testing::EnterLoan({});
  EXPECT_EQ(FileBytes(In("plan.pdf")),
            PlanPdf(*model, {8, SchedulePlans::Optional}, {Paper::A4, 1700000000, true}).value());
  ASSERT_EQ(Export({In("client.toml"), "--layout", "printout", "--paper", "letter", In("plan.pdf")})
                .status,
            0);
  EXPECT_EQ(
      FileBytes(In("plan.pdf")),
      PlanPdf(*model, {8, SchedulePlans::Optional}, {Paper::Letter, 1700000000, true}).value());
  EXPECT_EQ(Export({In("client.toml"), "--layout", "poster", In("plan.pdf")}).status, 2);
}

TEST_F(ClientEdition, TheConfiguredAdviserSignsTheCoverAndTheMetadata) {
  WriteClient({});
  Configure(
      "adviser = \"Jordan Reyes\"\nfirm = \"Reyes Home Finance\"\nphone = \"555-0142\"\n"
      "email = \"jordan@example.com\"\npaper = \"a4\"\n");
  ASSERT_EQ(Export({In("client.toml"), In("plan.pdf")}).status, 0);
  const std::string cover = Flat(PageTexts(In("plan.pdf"))[0]);
  for (const char* part : {"Jordan Reyes", "Reyes Home Finance", "555-0142", "jordan@example.com"})
    EXPECT_NE(cover.find(part), std::string::npos) << part << cover;
  const std::string info = CommandOutput("pdfinfo '" + In("plan.pdf") + "'");
  EXPECT_NE(info.find("Author:          Jordan Reyes\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Keywords:"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  // The option wins over the configuration.
  ASSERT_EQ(Export({In("client.toml"), "--paper", "letter", In("plan.pdf")}).status, 0);
  EXPECT_NE(CommandOutput("pdfinfo '" + In("plan.pdf") + "'").find("(letter)"), std::string::npos);
}

TEST_F(ClientEdition, WithoutAConfigurationTheAdviserIsLeftOut) {
  WriteClient({});
  ASSERT_EQ(Export({In("client.toml"), In("plan.pdf")}).status, 0);
  EXPECT_EQ(Flat(PageTexts(In("plan.pdf"))[0]).find("Prepared by"), std::string::npos);
  EXPECT_EQ(CommandOutput("pdfinfo '" + In("plan.pdf") + "'").find("Author:"), std::string::npos);
}

// A configuration that cannot be used stops the export before it writes.
TEST_F(ClientEdition, ABadConfigurationStopsWithItsFileAndLine) {
  WriteClient({});
  const std::string file = (folder / "config" / "prepay" / "config.toml").string();
  const std::pair<std::string, std::string> bad[] = {
      {"adviser = \"A\"\nfirm = \"B\n", ":2:"},
      {"adviser = \"A\"\n\ncolour = \"red\"\n", ":3: unknown key colour"},
      {"paper = \"legal\"\n", ":1: paper must be"},
      {"phone = 5550142\n", ":1: phone must be a string"},
  };
  for (const auto& [text, message] : bad) {
    Configure(text);
    const Ran ran = Export({In("client.toml"), In("plan.pdf")});
    EXPECT_EQ(ran.status, 2) << text;
    EXPECT_NE(ran.err.find(file + message), std::string::npos) << ran.err;
    EXPECT_FALSE(fs::exists(In("plan.pdf")));
  }
}

}  // namespace
}  // namespace prepay

namespace prepay {
namespace {

// The reference loan on a home bought for 110,000 with 45.50 of insurance a
// month: the glance page and a paragraph say when it ends and what it saves,
// the JSON export's figures in the home owner's words.
TEST_F(ClientEdition, MortgageInsuranceIsOnTheGlancePageAndInAParagraph) {
  Configure("adviser = \"Sam Adviser\"\nfirm = \"Elm Finance\"\n");
  WriteClient({}, "home_price = 110000\npmi_monthly = 45.50\n");
  const Ran ran = Export({In("client.toml"), In("plan.pdf"), In("plan.json")});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const json pmi = json::parse(FileBytes(In("plan.json")))["pmi"];
  const json& optional = pmi["optional"];
  const int sooner = optional["months_sooner"];
  ASSERT_GT(sooner, 12);
  ASSERT_EQ(optional["ended_by"], "request_actual");
  std::string soonerText = std::to_string(sooner / 12) + " years";
  if (sooner % 12 != 0)
    soonerText += " and " + std::to_string(sooner % 12) + (sooner % 12 == 1 ? " month" : " months");
  const std::string sentence = "Your mortgage insurance can be cancelled in " +
                               LongMonth(optional["end_date"]) + ", " + soonerText +
                               " sooner, saving " + Grouped(optional["premiums_saved"], true) + ".";
  const std::vector<std::string> pages = PageTexts(In("plan.pdf"));
  std::string sentences;
  for (const std::string& line : Lines(pages[1]))
    sentences += (line.size() > 40 ? line.substr(40) : "") + "\n";
  EXPECT_NE(Flat(sentences).find(sentence), std::string::npos) << pages[1];
  EXPECT_NE(Flat(pages[1]).find("Mortgage insurance ends"), std::string::npos);
  std::string all;
  for (const std::string& page : pages) all += Flat(page);
  EXPECT_NE(all.find(" Your mortgage insurance " + sentence), std::string::npos);
  EXPECT_NE(all.find("Homeowners Protection Act of 1998"), std::string::npos);
  EXPECT_NE(all.find("original value of $110,000.00"), std::string::npos);
  EXPECT_NE(all.find("in " + LongMonth(pmi["final_termination"]["date"]) + "."), std::string::npos);
}

}  // namespace
}  // namespace prepay
