#include "export/plan_printout.h"

#include <functional>

#include "console/report_channel.h"
#include "graphs/home_equity_graph.h"
#include "graphs/interest_payments_graph.h"
#include "machine/platform/headless_platform.h"
#include "machine/screen/cp437.h"
#include "reports/amortization_schedule.h"
#include "reports/balances_table.h"
#include "reports/cover_sheet.h"
#include "reports/equity_table.h"
#include "reports/explanation_report.h"
#include "reports/month_by_month_report.h"
#include "reports/strategy_comparison.h"
#include "reports/summary_report.h"

namespace prepay {
namespace {

// Keys for the pauses a report makes even on the printer (the balances
// table's closing line); spare keys are never read.
constexpr std::string_view kPauseKeys = "    ";

using Report = std::function<void(ReportChannel&, const LoanPlan&)>;

std::string Print(const LoanPlan& loan, PrinterCharset charset, const Report& report) {
  HeadlessPlatform machine(charset);
  machine.Type(kPauseKeys);
  TextConsole console(machine);
  ReportChannel channel(console, machine.Printer());
  channel.Select(ReportChannel::Device::Printer);
  report(channel, loan);
  channel.Close();
  return machine.printed();
}

}  // namespace

std::vector<PrintedReport> PrintReports(const LoanPlan& loan, const PlanChoices& choices,
                                        const PlanAnalysis& analysis, PrinterCharset charset) {
  std::vector<std::pair<std::string, Report>> reports = {
      {"explanation", ExplanationReport},
      {"balances", BalancesTable},
      {"equity", EquityTable},
      {"month-by-month", MonthByMonthReport},
      {"summary",
       [&savings = analysis.savings](ReportChannel& channel, const LoanPlan& m) {
         SummaryReport(channel, m, savings);
       }},
  };
  auto schedule = [](AmortizationPlan plan) {
    return [plan](ReportChannel& channel, const LoanPlan& m) {
      AmortizationSchedule(channel, m, plan);
    };
  };
  if (choices.plans != SchedulePlans::Optional)
    reports.emplace_back("amortization-traditional", schedule(AmortizationPlan::Traditional));
  if (choices.plans != SchedulePlans::Traditional)
    reports.emplace_back("amortization-optional", schedule(AmortizationPlan::Optional));

  std::vector<PrintedReport> printed;
  for (const auto& [name, report] : reports)
    printed.push_back({name, Print(loan, charset, report)});
  return printed;
}

std::vector<PrintedReport> PrintReports(const LoanPlan& loan, const PlanChoices& choices,
                                        PrinterCharset charset) {
  return PrintReports(loan, choices, AnalysePlan(loan, choices.investmentRate), charset);
}

PrintedReport PrintStrategyComparison(const LoanPlan& loan, const PlanChoices& choices,
                                      const PlanAnalysis& analysis, PrinterCharset charset) {
  const StrategyGoals& goals = loan.terms.strategyGoals;
  return {"strategies", Print(loan, charset, [&](ReportChannel& channel, const LoanPlan& m) {
            StrategyComparisonReport(channel, m, analysis.strategies, goals,
                                     goals.thirteenthMonth.value_or(m.nextPaymentMonth),
                                     choices.investmentRate);
          })};
}

PrintedReport PrintStrategyComparison(const LoanPlan& loan, const PlanChoices& choices,
                                      PrinterCharset charset) {
  return PrintStrategyComparison(loan, choices, AnalysePlan(loan, choices.investmentRate), charset);
}

std::string PlanPrintout(const LoanPlan& loan, const PlanChoices& choices,
                         const PlanAnalysis& analysis, PrinterCharset charset) {
  // The cover sheet on a sheet of its own first, so that a printed stack of
  // clients can be told apart.
  std::vector<std::string> cover = CoverSheetLines(loan);
  while (!cover.empty() && cover.back().empty()) cover.pop_back();
  std::vector<PrintedReport> reports = PrintReports(loan, choices, analysis, charset);
  for (auto report = reports.begin(); report != reports.end(); ++report) {
    if (report->name == "summary") {
      reports.insert(report + 1, PrintStrategyComparison(loan, choices, analysis, charset));
      break;
    }
  }
  std::string bytes;
  // Sized once: the printout is tens of KB, and every doubling copied it.
  std::size_t size = 1;
  for (const std::string& line : cover) size += line.size() + 2;
  for (const PrintedReport& report : reports) size += report.bytes.size();
  bytes.reserve(size);
  for (const std::string& line : cover) {
    bytes += charset == PrinterCharset::Cp437 ? Utf8ToCp437(line) : line;
    bytes += "\r\n";
  }
  bytes += '\f';
  for (const PrintedReport& report : reports) bytes += report.bytes;
  return bytes;
}

std::string PlanPrintout(const LoanPlan& loan, const PlanChoices& choices, PrinterCharset charset) {
  return PlanPrintout(loan, choices, AnalysePlan(loan, choices.investmentRate), charset);
}

std::vector<std::string> CoverSheetLines(const LoanPlan& loan) {
  HeadlessPlatform machine;
  machine.Type(kPauseKeys);
  TextConsole console(machine);
  CoverSheet(console, loan);
  std::vector<std::string> lines;
  for (int row = 1; row <= 23; ++row) {
    std::string cp437;
    for (int column = 1; column <= kScreenColumns; ++column) {
      cp437 += static_cast<char>(console.screen().At(row, column).code);
    }
    cp437.erase(cp437.find_last_not_of(' ') + 1);
    lines.push_back(Cp437ToUtf8(cp437));
  }
  return lines;
}

DrawingRecord RecordGraph(const LoanPlan& loan, PlanGraph graph) {
  HeadlessPlatform machine;
  machine.Type(kPauseKeys);
  TextConsole console(machine);
  DrawingRecord record;
  console.SetDrawingObserver(&record);
  if (graph == PlanGraph::HomeEquity) {
    HomeEquityGraph(console, loan);
  } else {
    InterestPaymentsGraph(console, loan);
  }
  return record;
}

}  // namespace prepay
