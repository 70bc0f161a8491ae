#include "export/plan_printout.h"

#include <functional>
#include <memory>
#include <utility>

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

// Prints a report on a machine of its own, its printer writing into `bytes`
// after what they hold.
void PrintInto(const std::shared_ptr<std::string>& bytes, const LoanPlan& loan,
               PrinterCharset charset, const Report& report) {
  HeadlessPlatform machine(std::make_unique<MemorySink>(bytes), charset);
  machine.Type(kPauseKeys);
  TextConsole console(machine);
  ReportChannel channel(console, machine.Printer());
  channel.Select(ReportChannel::Device::Printer);
  report(channel, loan);
  channel.Close();
}

std::string Print(const LoanPlan& loan, PrinterCharset charset, const Report& report) {
  const auto bytes = std::make_shared<std::string>();
  PrintInto(bytes, loan, charset, report);
  return std::move(*bytes);
}

// Reports 2, 4, 5, 7, 8 and 9 in menu order, each with its name.
std::vector<std::pair<std::string, Report>> MenuReports(const PlanChoices& choices,
                                                        const PlanAnalysis& analysis) {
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
  return reports;
}

Report StrategyComparison(const PlanChoices& choices, const PlanAnalysis& analysis) {
  return [&choices, &analysis](ReportChannel& channel, const LoanPlan& m) {
    const StrategyGoals& goals = m.terms.strategyGoals;
    StrategyComparisonReport(channel, m, analysis.strategies, goals,
                             goals.thirteenthMonth.value_or(m.nextPaymentMonth),
                             choices.investmentRate);
  };
}

}  // namespace

std::vector<PrintedReport> PrintReports(const LoanPlan& loan, const PlanChoices& choices,
                                        const PlanAnalysis& analysis, PrinterCharset charset) {
  std::vector<PrintedReport> printed;
  for (const auto& [name, report] : MenuReports(choices, analysis))
    printed.push_back({name, Print(loan, charset, report)});
  return printed;
}

std::vector<PrintedReport> PrintReports(const LoanPlan& loan, const PlanChoices& choices,
                                        PrinterCharset charset) {
  return PrintReports(loan, choices, AnalysePlan(loan, choices.investmentRate), charset);
}

PrintedReport PrintStrategyComparison(const LoanPlan& loan, const PlanChoices& choices,
                                      const PlanAnalysis& analysis, PrinterCharset charset) {
  return {"strategies", Print(loan, charset, StrategyComparison(choices, analysis))};
}

PrintedReport PrintStrategyComparison(const LoanPlan& loan, const PlanChoices& choices,
                                      PrinterCharset charset) {
  return PrintStrategyComparison(loan, choices, AnalysePlan(loan, choices.investmentRate), charset);
}

std::string PlanPrintout(const LoanPlan& loan, const PlanChoices& choices,
                         const PlanAnalysis& analysis, PrinterCharset charset) {
  // One string the reports' printers write into in turn, sized once: the
  // printout is tens of KB, and each doubling or a join of the reports' own
  // strings copied it into pages of its own. Its three month tables bound it
  // (a row at most 84 bytes); pages reserved beyond it are never touched.
  const auto bytes = std::make_shared<std::string>();
  bytes->reserve(3 * 84 * static_cast<std::size_t>(loan.scheduleLength) + 24 * 1024);
  // The cover sheet on a sheet of its own first, so that a printed stack of
  // clients can be told apart.
  std::vector<std::string> cover = CoverSheetLines(loan);
  while (!cover.empty() && cover.back().empty()) cover.pop_back();
  for (const std::string& line : cover) {
    *bytes += charset == PrinterCharset::Cp437 ? Utf8ToCp437(line) : line;
    *bytes += "\r\n";
  }
  *bytes += '\f';
  for (const auto& [name, report] : MenuReports(choices, analysis)) {
    PrintInto(bytes, loan, charset, report);
    if (name == "summary")
      PrintInto(bytes, loan, charset, StrategyComparison(choices, analysis));
  }
  return std::move(*bytes);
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
