/*
 * Enters a handful of loans, exports each as CSV and JSON, and holds the results against the loan
 * model, the summary report and the JSON schema. The model is the reference throughout: its
 * schedule is numbered from month 1, while the JSON arrays start at 0 and the CSV has a header in
 * row 0. Money is compared in cents, because the figures pass through text and sums on the way.
 * The schema tests write the documents to files first, and also spoil good ones to show that the
 * check can fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "export/csv_export.h"
#include "export/json_export.h"
#include "model/due_date.h"
#include "model/money.h"
#include "model/picture_formatter.h"
#include "reports/summary_report.h"
#include "support/export_files.h"
#include "support/json_schema.h"
#include "support/loan.h"
#include "support/report_run.h"

namespace prepay {
namespace {

using testing::TypedLoan;

// The empty braces take every default of TypedLoan. The others vary the rate, term, due date and
// extra, with no extra at all in the third. Several tests use kLoans[1] alone, so a change to its
// place or figures reaches them too.
const TypedLoan kLoans[] = {
    {},
    {87500, 7.125, 180, 12, 2, 28, 2027, 75, "Lee Sample", "4 Oak Road"},
    {250000, 12.5, 240, 30, 7, 1, 2001, 0, "A", ""},
    {185000, 2.875, 360, 0, 3, 1, 2021, 150, "Robin Lowrate", "9 Birch Lane"},
};

// Keeps empty parts, so n separators give n + 1 parts, and a text ending in the separator ends in
// an empty one. It knows nothing of CSV quoting. The separator must not be empty: the search would
// then find the same place for ever.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(by, start)) != std::string::npos; start = end + by.size())
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// One row a schedule month, every figure the schedule's own to the cent.
TEST(ExportCsv, OneRowPerScheduleMonthWithTheScheduleFigures) {
  for (const TypedLoan& loan : kLoans) {
    const auto model = testing::EnterLoan(loan);
    std::vector<std::string> rows = Split(ScheduleCsv(*model), "\r\n");
    // The file ends with a line end, which leaves an empty last part; it is taken off so that the
    // count below is of real rows.
    ASSERT_EQ(rows.back(), "");
    rows.pop_back();
    // One more than the months, for the header. That also puts month m in rows[m], with no shift
    // between file and schedule.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(model->scheduleLength) + 1);
    EXPECT_EQ(Split(rows[0], ",").size(), 11u);
    for (int month = 1; month <= model->scheduleLength; ++month) {
      const std::vector<std::string> f = Split(rows[static_cast<std::size_t>(month)], ",");
      ASSERT_EQ(f.size(), 11u) << rows[static_cast<std::size_t>(month)];
      const ScheduleRow& row = model->schedule(month);
      EXPECT_EQ(f[0], std::to_string(month));
      EXPECT_EQ(f[1], IsoDate(model->paymentDates(month)));
      // In the order of the file's columns: these eight follow the month and the date, hence f[i +
      // 2]. The failure message adds 3 because it counts fields from 1.
      const double want[] = {row.TraditionalPayment,  row.TraditionalPrincipal,
                             row.TraditionalInterest, row.TraditionalBalance,
                             row.OptionalPayment,     row.OptionalPrincipal,
                             row.OptionalInterest,    row.OptionalBalance};
      for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(testing::SameCents(std::strtod(f[i + 2].c_str(), nullptr), Cents(want[i])))
            << "month " << month << " field " << i + 3 << ": " << f[i + 2];
      }
      EXPECT_EQ(f[10].find(','), std::string::npos);
    }
  }
}

// The JSON holds the figures the summary report shows.
TEST(ExportJson, FiguresAreTheSummaryReportsOwn) {
  for (const TypedLoan& loan : kLoans) {
    testing::ReportRun run(loan);
    // The report runs on the same model and with the same 6.5 as the export below; a different
    // rate in either would make the present value and benefit differ.
    const SavingsFigures shown = SummaryReport(run.channel, run.model, 6.5);
    const nlohmann::json json = nlohmann::json::parse(PlanJson(run.model, {6.5}));
    const nlohmann::json& summary = json["summary"];
    EXPECT_EQ(json["client"], loan.client);
    EXPECT_EQ(json["level_payment"], Cents(run.model.monthlyPayment));
    EXPECT_EQ(json["traditional"]["payoff_month"], run.model.traditionalPayoffMonth);
    EXPECT_EQ(json["optional"]["payoff_month"], run.model.optionalPayoffMonth);
    EXPECT_EQ(json["optional"]["average_extra"], Cents(run.model.averageOptionalPayment));
    EXPECT_EQ(summary["years_earlier"], run.model.payoffGap.years);
    EXPECT_EQ(summary["months_earlier"], run.model.payoffGap.months);
    EXPECT_EQ(summary["payments_eliminated"], Cents(shown.paymentsEliminated));
    EXPECT_EQ(summary["present_value"], Cents(shown.presentValue));
    EXPECT_EQ(summary["total_benefit"], Cents(shown.totalBenefit));
    // The rate of return is optional. When there is one, the JSON carries it twice: rounded as the
    // report prints it, and in full.
    if (shown.equivalentRateOfReturn) {
      // Line 50 of the summary, "... rate of return of 15.66%".
      const std::string line50 = Picture("##.##", *shown.equivalentRateOfReturn);
      EXPECT_EQ(summary["equivalent_rate_of_return"], std::strtod(line50.c_str(), nullptr));
      EXPECT_EQ(summary["equivalent_rate_of_return_unrounded"], *shown.equivalentRateOfReturn);
    } else {
      // Where no rate can be given, both keys hold null rather than a number such as 0 that a
      // reader could take for a result.
      EXPECT_TRUE(summary["equivalent_rate_of_return"].is_null());
      EXPECT_TRUE(summary["equivalent_rate_of_return_unrounded"].is_null());
    }
  }
}

// The annual rows are the year-end rows both annual tables show.
TEST(ExportJson, AnnualRowsAreTheYearEndsOfBothTables) {
  for (const TypedLoan& loan : kLoans) {
    const auto model = testing::EnterLoan(loan);
    const nlohmann::json json = nlohmann::json::parse(PlanJson(*model, {6.5}));
    const nlohmann::json& annual = json["annual"];
    // Whole years, then the months after the last of them: every payment of
    // the traditional schedule is in a row.
    ASSERT_EQ(annual.size(), static_cast<std::size_t>((model->scheduleLength + 11) / 12));
    // Equity is counted from the balance still owed when the plan starts, so it is the fall in the
    // balance since then.
    const double start = model->terms.outstandingBalance;
    int months = 0;
    for (std::size_t i = 0; i < annual.size(); ++i) {
      months += annual[i]["months"].get<int>();
      EXPECT_EQ(annual[i]["months"], i + 1 < annual.size() ? 12 : model->scheduleLength % 12);
      // The last row stops at the schedule's end: for 361 months, row 31 would ask for month 372
      // and takes 361.
      const int month = std::min(static_cast<int>(i + 1) * 12, int{model->scheduleLength});
      const ScheduleRow& row = model->schedule(month);
      EXPECT_EQ(annual[i]["year"], i + 1);
      EXPECT_EQ(annual[i]["date"], IsoDate(model->paymentDates(month)));
      EXPECT_EQ(annual[i]["traditional_balance"], Cents(row.TraditionalBalance));
      EXPECT_EQ(annual[i]["optional_balance"], Cents(row.OptionalBalance));
      EXPECT_EQ(annual[i]["optional_advantage"],
                Cents(row.TraditionalBalance - row.OptionalBalance));
      EXPECT_EQ(annual[i]["traditional_equity"], Cents(start - row.TraditionalBalance));
      EXPECT_EQ(annual[i]["optional_equity"], Cents(start - row.OptionalBalance));
    }
    // Together with the row count, this shows that no month is left out or counted in two years.
    EXPECT_EQ(months, model->scheduleLength);
    EXPECT_EQ(annual.back()["traditional_balance"], 0);
  }
}

// The payoff month's extra is what its final payment applied beyond the level
// payment, to the cent, not the whole dollars the month table holds; the
// total is the rows' sum, in the CSV and the JSON alike.
TEST(ExportData, ThePayoffMonthCarriesTheExtraActuallyPaid) {
  std::vector<TypedLoan> loans(std::begin(kLoans), std::end(kLoans));
  loans.push_back({.extra = 200});  // pays off with 927.67: 50.10 beyond the 877.57
  for (const TypedLoan& loan : loans) {
    const auto model = testing::EnterLoan(loan);
    const nlohmann::json json =
        nlohmann::json::parse(PlanJson(*model, {6.5, SchedulePlans::Optional}));
    const nlohmann::json& rows = json["schedules"]["optional"];
    const std::vector<std::string> csv = Split(ScheduleCsv(*model), "\r\n");
    double jsonTotal = 0, csvTotal = 0;
    for (const nlohmann::json& row : rows) jsonTotal += row["extra"].get<double>();
    // Starts past the header and stops before the empty part that follows the last line end. The
    // extra is the last column, hence back().
    for (std::size_t i = 1; i + 1 < csv.size(); ++i)
      csvTotal += std::strtod(Split(csv[i], ",").back().c_str(), nullptr);
    // Adding many doubles leaves tiny remainders, so the sums are compared in cents and not for
    // equality.
    EXPECT_TRUE(testing::SameCents(jsonTotal, json["optional"]["total_extra"])) << jsonTotal;
    EXPECT_TRUE(testing::SameCents(csvTotal, json["optional"]["total_extra"])) << csvTotal;
    const int payoff = model->optionalPayoffMonth;
    // Both payments are rounded to cents before the subtraction, as a reader of the file would do
    // it. A final payment below the level one would come out negative, and counts as no extra.
    const double paid = std::max(
        0.0, Cents(model->schedule(payoff).OptionalPayment) - Cents(model->monthlyPayment));
    EXPECT_TRUE(testing::SameCents(rows.back()["extra"], paid));
  }
  // The loan added above, checked against fixed figures: 178 extras of 200 make 35,600, and the
  // last 50.10 brings the total to 35,650.10. The model's own total has 50 for that month, so it
  // stays 10 cents lower.
  const auto model = testing::EnterLoan(loans.back());
  const nlohmann::json json = nlohmann::json::parse(PlanJson(*model, {6.5}));
  EXPECT_EQ(json["schedules"]["optional"].back()["extra"], 50.1);
  EXPECT_EQ(json["optional"]["total_extra"], 35650.1);
  EXPECT_EQ(model->totalOptionalExtra, 35650) << "the reports keep their own figure";
  const std::vector<std::string> csv = Split(ScheduleCsv(*model), "\r\n");
  EXPECT_EQ(Split(csv[static_cast<std::size_t>(model->optionalPayoffMonth)], ",").back(), "50.10");
}

// --plan chooses the schedules, each as many rows as its report prints.
TEST(ExportJson, SchedulesAreThoseThePlanChose) {
  const auto model = testing::EnterLoan(kLoans[1]);
  const struct {
    SchedulePlans plans;
    std::vector<std::string> names;
  } cases[] = {{SchedulePlans::Optional, {"optional"}},
               {SchedulePlans::Traditional, {"traditional"}},
               {SchedulePlans::Both, {"traditional", "optional"}}};
  for (const auto& c : cases) {
    // The ordered kind keeps the keys as they were written, so the names also check that
    // traditional comes before optional. Plain json would sort them by name.
    const auto json = nlohmann::ordered_json::parse(PlanJson(*model, {6.5, c.plans}));
    std::vector<std::string> names;
    for (const auto& [name, rows] : json["schedules"].items()) names.push_back(name);
    EXPECT_EQ(names, c.names);
    if (json["schedules"].contains("optional")) {
      // The ordered document is converted to plain json here; the reference keeps that temporary
      // copy alive to the end of the block.
      const nlohmann::json& rows = json["schedules"]["optional"];
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(model->optionalPayoffMonth));
      EXPECT_EQ(rows[0]["balance"], Cents(model->schedule(1).OptionalBalance));
      EXPECT_EQ(rows[0]["extra"], model->extraPayments(1));
    }
    if (json["schedules"].contains("traditional")) {
      const nlohmann::json& rows = json["schedules"]["traditional"];
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(model->traditionalPayoffMonth));
      // Months count from 1, so the number of rows is also the month of the last row.
      EXPECT_EQ(rows.back()["balance"], Cents(model->schedule(rows.size()).TraditionalBalance));
      // Only the optional schedule has extras; the key is absent here, not zero.
      EXPECT_FALSE(rows[0].contains("extra"));
    }
  }
}

// True for a date written as YYYY-MM-DD that the calendar has. The length refuses a missing
// leading zero, as in 2027-2-28, and the %c catches anything after the day: it would make the
// count 4 instead of 3. 2027-02-31 reads well and is refused by ok().
bool RealDate(const std::string& text) {
  int year = 0;
  unsigned month = 0, day = 0;
  char end = 0;
  if (text.size() != 10 ||
      std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &end) != 3)
    return false;
  return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                     std::chrono::day{day}}
      .ok();
}

// A due day of 31 repeats every month on the screens; the files give real
// dates, the day stopping at a shorter month's last, 29 in a leap February.
TEST(ExportDates, ADueDayOf31GivesRealCalendarDates) {
  const TypedLoan loan{87500, 7.125, 360, 0, 1, 31, 2027, 75, "Lee Sample", "4 Oak Road"};
  const auto model = testing::EnterLoan(loan);
  EXPECT_EQ(model->paymentDates(2).Day, 31) << "the program keeps its own day";
  std::vector<std::string> rows = Split(ScheduleCsv(*model), "\r\n");
  rows.pop_back();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::string date = Split(rows[i], ",")[1];
    ASSERT_TRUE(RealDate(date)) << date;
  }
  // The first payment is on 31 January 2027, so row 2 is February, row 4 April, row 12 December
  // and row 14 the February of leap year 2028. December shows that the day returns to 31 after
  // shorter months.
  EXPECT_EQ(Split(rows[2], ",")[1], "2027-02-28");
  EXPECT_EQ(Split(rows[4], ",")[1], "2027-04-30");
  EXPECT_EQ(Split(rows[14], ",")[1], "2028-02-29");
  EXPECT_EQ(Split(rows[12], ",")[1], "2027-12-31");

  // Both plans are asked for, so that the dates gathered below come from each schedule as well as
  // from the payoffs and the annual rows.
  const nlohmann::json json = nlohmann::json::parse(PlanJson(*model, {6.5, SchedulePlans::Both}));
  EXPECT_EQ(json["next_payment"], "2027-01-31");
  EXPECT_EQ(json["payment_day"], 31);
  std::vector<std::string> dates = {json["traditional"]["payoff_date"],
                                    json["optional"]["payoff_date"]};
  for (const auto& year : json["annual"]) dates.push_back(year["date"]);
  for (const auto& [plan, schedule] : json["schedules"].items()) {
    for (const auto& row : schedule) dates.push_back(row["date"]);
  }
  for (const std::string& date : dates) ASSERT_TRUE(RealDate(date)) << date;
  EXPECT_EQ(json["schedules"]["traditional"][1]["date"], "2027-02-28");
}

// Every JSON the export writes matches the schema kept in docs/, and one with
// a date that no calendar has does not.
TEST(ExportJson, EveryDocumentMatchesTheSchema) {
  const auto folder = testing::ExportFolder();
  std::vector<TypedLoan> loans(std::begin(kLoans), std::end(kLoans));
  // Starts in February with a due day of 31, so the very first date has to be shortened; it also
  // has no extra and no address.
  loans.push_back({87500, 7.125, 360, 0, 2, 31, 2027, 0, "No extras", ""});
  int written = 0;
  for (const TypedLoan& loan : loans) {
    const auto model = testing::EnterLoan(loan);
    for (const SchedulePlans plans :
         {SchedulePlans::Optional, SchedulePlans::Traditional, SchedulePlans::Both}) {
      for (const double rate : {0.0, 6.5}) {
        // The running number gives each document its own file, and the failure message its path:
        // five loans, three plan choices and two rates make 30.
        const auto path = folder / ("plan" + std::to_string(++written) + ".json");
        testing::WriteFile(path, PlanJson(*model, {rate, plans}));
        EXPECT_EQ(testing::JsonSchemaProblems(path), "") << path;
      }
    }
  }
  // A check that found nothing in any file would pass the loop above, so one document is broken in
  // two ways: a date in the right form that does not exist, and a required key taken out. Both
  // must be named in the problems.
  nlohmann::json broken = nlohmann::json::parse(PlanJson(*testing::EnterLoan(kLoans[1]), {6.5}));
  broken["next_payment"] = "2027-02-31";
  broken["optional"].erase("average_extra");
  const auto path = folder / "broken.json";
  testing::WriteFile(path, broken.dump());
  const std::string problems = testing::JsonSchemaProblems(path);
  EXPECT_NE(problems.find("/next_payment: '2027-02-31' is not a 'date'"), std::string::npos)
      << problems;
  EXPECT_NE(problems.find("average_extra"), std::string::npos) << problems;
}

// The schema catches mistakes: an unknown key in any object, an empty or
// repeated list of strategies, a row reachable without its figures or
// unreachable with them.
TEST(ExportJson, TheSchemaRefusesWhatNoExportWrites) {
  const auto folder = testing::ExportFolder();
  // Both schedules are included because some of the cases below change a row in each of them.
  const nlohmann::json good =
      nlohmann::json::parse(PlanJson(*testing::EnterLoan(kLoans[1]), {6.5, SchedulePlans::Both}));
  // Writes over the same file each time, which is enough because only the returned text is kept.
  // An empty text means the document matches.
  const auto problemsOf = [&](const nlohmann::json& document) {
    const auto path = folder / "plan.json";
    testing::WriteFile(path, document.dump());
    return testing::JsonSchemaProblems(path);
  };
  // The unspoilt document has to match first; otherwise a refusal below could come from something
  // other than the change made.
  ASSERT_EQ(problemsOf(good), "");
  const struct {
    const char* what;
    // Changes the document in place. The two cases on reachability need the first strategy to be a
    // reachable one: on an unreachable one, their change would alter nothing.
    std::function<void(nlohmann::json&)> spoil;
  } cases[] = {
      {"a key at the top", [](nlohmann::json& j) { j["interest"] = 1; }},
      {"a key in the traditional plan", [](nlohmann::json& j) { j["traditional"]["extra"] = 1; }},
      {"a key in the optional plan", [](nlohmann::json& j) { j["optional"]["total"] = 1; }},
      {"a key in the balances", [](nlohmann::json& j) { j["balances"]["after_7_years"] = 1; }},
      {"a key in the summary", [](nlohmann::json& j) { j["summary"]["rate"] = 1; }},
      {"a key in an annual row", [](nlohmann::json& j) { j["annual"][0]["equity"] = 1; }},
      {"a key in a schedule row",
       [](nlohmann::json& j) { j["schedules"]["optional"][0]["note"] = "x"; }},
      {"an extra in a traditional row",
       [](nlohmann::json& j) { j["schedules"]["traditional"][0]["extra"] = 0; }},
      {"a key in a strategy", [](nlohmann::json& j) { j["strategies"][0]["note"] = "x"; }},
      {"no strategies", [](nlohmann::json& j) { j["strategies"] = nlohmann::json::array(); }},
      {"a strategy twice",
       [](nlohmann::json& j) { j["strategies"].push_back(j["strategies"][1]); }},
      {"reachable without figures",
       [](nlohmann::json& j) { j["strategies"][0]["payoff_date"] = nullptr; }},
      {"unreachable with figures",
       [](nlohmann::json& j) { j["strategies"][0]["reachable"] = false; }},
      {"a date no calendar has", [](nlohmann::json& j) { j["annual"][0]["date"] = "2028-02-30"; }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that one mistake is never hidden behind an earlier one.
    nlohmann::json spoilt = good;
    c.spoil(spoilt);
    EXPECT_NE(problemsOf(spoilt), "") << c.what;
  }
}

}  // namespace
}  // namespace prepay
