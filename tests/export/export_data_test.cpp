#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "export/csv_export.h"
#include "export/json_export.h"
#include "export/plan_figures.h"
#include "reports/summary_report.h"
#include "support/loan.h"
#include "support/report_run.h"

namespace prepay {
namespace {

using testing::LoanTerms;

const LoanTerms kLoans[] = {
    {},
    {87500, 7.125, 180, 12, 2, 28, 2027, 75, "Lee Sample", "4 Oak Road"},
    {250000, 12.5, 240, 30, 7, 1, 2001, 0, "A", ""},
};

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
  for (const LoanTerms& loan : kLoans) {
    const auto model = testing::EnterLoan(loan);
    std::vector<std::string> rows = Split(ScheduleCsv(*model), "\r\n");
    ASSERT_EQ(rows.back(), "");
    rows.pop_back();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(model->scheduleLength) + 1);
    EXPECT_EQ(Split(rows[0], ",").size(), 11u);
    for (int month = 1; month <= model->scheduleLength; ++month) {
      const std::vector<std::string> f = Split(rows[static_cast<std::size_t>(month)], ",");
      ASSERT_EQ(f.size(), 11u) << rows[static_cast<std::size_t>(month)];
      const ScheduleRow& row = model->schedule(month);
      EXPECT_EQ(f[0], std::to_string(month));
      EXPECT_EQ(f[1], IsoDate(model->paymentDates(month)));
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
  for (const LoanTerms& loan : kLoans) {
    testing::ReportRun run(loan);
    const SavingsFigures shown = SummaryReport(run.channel, run.model, 6.5);
    const nlohmann::json json = nlohmann::json::parse(PlanJson(run.model, {6.5}));
    const nlohmann::json& summary = json["summary"];
    EXPECT_EQ(json["client"], loan.client);
    EXPECT_EQ(json["level_payment"], Cents(run.model.monthlyPayment));
    EXPECT_EQ(json["traditional"]["payoff_month"], run.model.traditionalPayoffMonth);
    EXPECT_EQ(json["optional"]["payoff_month"], run.model.optionalPayoffMonth);
    EXPECT_EQ(json["optional"]["average_payment"], Cents(run.model.averageOptionalPayment));
    EXPECT_EQ(summary["years_earlier"], shown.yearsEarlier);
    EXPECT_EQ(summary["months_earlier"], shown.monthsEarlier);
    EXPECT_EQ(summary["payments_eliminated"], Cents(shown.paymentsEliminated));
    EXPECT_EQ(summary["present_value"], Cents(shown.presentValue));
    EXPECT_EQ(summary["total_benefit"], Cents(shown.totalBenefit));
    if (shown.equivalentRateOfReturn) {
      EXPECT_EQ(summary["equivalent_rate_of_return"], *shown.equivalentRateOfReturn);
    } else {
      EXPECT_TRUE(summary["equivalent_rate_of_return"].is_null());
    }
  }
}

}  // namespace
}  // namespace prepay
